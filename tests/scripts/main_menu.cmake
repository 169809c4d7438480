# The program starts on the menu, which shows the coin total and leads to the first level.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --script ${TESTS_DIR}/fixtures/menu/play.script
  --data-dir ${WORK_DIR}/data)
