# Level1 crash, play again: the level reloads for free and the next run goes further.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --scene Level1 --ads never
  --script ${TESTS_DIR}/fixtures/game/level1_replay.script
  --data-dir ${WORK_DIR}/data --dump-state ${WORK_DIR}/state.json)
expect_lines_in_order("${RUN_OUT}" "hithurdle" "hithurdle")
file(READ ${WORK_DIR}/state.json state)
string(JSON count GET "${state}" prefs count)
string(JSON energy GET "${state}" prefs totalEnergy)
if(NOT count EQUAL 3 OR NOT energy EQUAL 4)
  message(FATAL_ERROR "replaying Level1 spends nothing and counts nothing:\n${state}")
endif()
