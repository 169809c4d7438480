# Level1 is fair: a run that meets every piece with the move it asks for reaches the finish.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --quiet --scene Level1 --ads never
  --script ${TESTS_DIR}/fixtures/game/level1_clear.script --data-dir ${WORK_DIR}/data)
