# Level1 played from the start to the finish: the next level unlocked, ten coins (three
# stars), both checkpoints passed, the finish reported to analytics; the headphone hint
# shows on the first start only.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --scene Level1 --ads never
  --script ${TESTS_DIR}/fixtures/game/level1_finish.script --data-dir ${WORK_DIR}/data)
string(REGEX MATCHALL "Music starts at[0-9.]+" checkpoints "${RUN_OUT}")
list(LENGTH checkpoints crossed)
if(NOT crossed EQUAL 2)
  message(FATAL_ERROR "expected two checkpoint lines, found ${crossed}:\n${RUN_OUT}")
endif()
expect_contains("${RUN_ERR}" "analytics: event 'level_end' sent")

kestrel_run(0 --headless --quiet --scene Level1 --ads never
  --script ${TESTS_DIR}/fixtures/game/level1_second_start.script --data-dir ${WORK_DIR}/data)
