# The autopilot plays Level1 to the finish with all ten coins, from a script and from the
# command line; a wrong use of the command is refused.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --quiet --scene Level1 --ads never
  --script ${TESTS_DIR}/fixtures/game/level1_autopilot.script --data-dir ${WORK_DIR}/scripted)

# --autopilot plays from the first frame; the state dump shows what the run stored.
kestrel_run(0 --headless --quiet --scene Level1 --ads never --autopilot --frames 3900
  --dump-state ${WORK_DIR}/state.json --data-dir ${WORK_DIR}/option)
file(READ ${WORK_DIR}/state.json state)
string(JSON coins GET "${state}" prefs Coin1)
string(JSON reached GET "${state}" prefs levelReached)
if(NOT coins EQUAL 10 OR reached LESS 2)
  message(FATAL_ERROR "expected Coin1 = 10 and levelReached >= 2, found ${coins} and ${reached}")
endif()

file(WRITE ${WORK_DIR}/wrong.script "autopilot sideways\n")
kestrel_run(1 --headless --quiet --scene Level1 --script ${WORK_DIR}/wrong.script
  --data-dir ${WORK_DIR}/wrong)
expect_contains("${RUN_ERR}" "wrong.script:1: usage: autopilot | autopilot off")
