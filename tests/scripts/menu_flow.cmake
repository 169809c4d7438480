# The loop around the levels: a fresh install plays the first level into the win popup and
# on into the second; energy runs out on replays and comes back on the wall clock, also
# while the game is closed.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --ads never --script ${TESTS_DIR}/fixtures/menu/fresh_install.script
  --data-dir ${WORK_DIR}/fresh)

kestrel_run(0 --headless --ads ready --clock 2026-12-24T08:00:00
  --script ${TESTS_DIR}/fixtures/menu/energy_out.script --data-dir ${WORK_DIR}/out)

kestrel_run(0 --headless --quiet --clock 2026-12-24T08:00:00
  --script ${TESTS_DIR}/fixtures/menu/energy_away_1.script --data-dir ${WORK_DIR}/away)
kestrel_run(0 --headless --quiet --clock 2026-12-24T08:13:00
  --script ${TESTS_DIR}/fixtures/menu/energy_away_2.script --data-dir ${WORK_DIR}/away)

# Normal play leaves nothing to warn about.
kestrel_run(0 --headless --ads never --script ${TESTS_DIR}/fixtures/menu/fresh_install.script
  --data-dir ${WORK_DIR}/again)
if(RUN_ERR MATCHES "Warning|Error")
  message(FATAL_ERROR "a fresh install warned:\n${RUN_ERR}")
endif()

kestrel_run(0 --headless --quiet --script ${TESTS_DIR}/fixtures/menu/give_up.script
  --data-dir ${WORK_DIR}/give-up)
