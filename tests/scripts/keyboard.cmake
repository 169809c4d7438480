# The game played from the keyboard, and the settings kept from one launch to the next.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --ads never --script ${TESTS_DIR}/fixtures/keyboard/menu_return.script
  --data-dir ${WORK_DIR}/menu)

kestrel_run(0 --headless --script ${TESTS_DIR}/fixtures/keyboard/menu_quit.script
  --data-dir ${WORK_DIR}/quit)
expect_lines_in_order("${RUN_OUT}" "Quit")

kestrel_run(0 --headless --quiet --scene Level1
  --script ${TESTS_DIR}/fixtures/keyboard/level1_escape.script --data-dir ${WORK_DIR}/level)

kestrel_run(0 --headless --quiet --script ${TESTS_DIR}/fixtures/keyboard/settings_first.script
  --data-dir ${WORK_DIR}/settings)
kestrel_run(0 --headless --quiet --script ${TESTS_DIR}/fixtures/keyboard/settings_second.script
  --data-dir ${WORK_DIR}/settings)
