# Level1's on-screen controls hide through every countdown and come back, together, with the run.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --quiet --scene Level1 --ads ready
  --script ${TESTS_DIR}/fixtures/game/level1_controls.script --data-dir ${WORK_DIR}/data)
