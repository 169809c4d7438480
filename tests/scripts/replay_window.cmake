# Replays and windows: a run recorded in a window plays back headless, and a headless
# recording plays back in a window, to the same log and the same state.
include(${TESTS_DIR}/scripts/Expect.cmake)
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "xvfb-run is missing: run tools/install-deps.sh (package xvfb)")
endif()
# Leak checks are off: the software GL driver's threads can crash the leak checker.
set(window ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
    ${XVFB_RUN} -a -n 171 -s "-screen 0 1280x1024x24")

execute_process(COMMAND ${window} ${KESTREL} --scene Level1 --no-vsync
    --script ${TESTS_DIR}/fixtures/game/level1_window_recorded.script
    --data-dir ${WORK_DIR}/window --dump-state ${WORK_DIR}/window.json
    --record ${WORK_DIR}/window.replay
  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE window_out
  ERROR_VARIABLE err TIMEOUT 240)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the windowed recording failed (${code}):\n${window_out}\n${err}")
endif()
file(READ ${WORK_DIR}/window.replay replay_text)
expect_contains("${replay_text}" "ad-overlay on")
kestrel_run(0 --headless --replay ${WORK_DIR}/window.replay --data-dir ${WORK_DIR}/headless
  --dump-state ${WORK_DIR}/headless.json)
expect_same_run("the headless replay" "${window_out}" "${RUN_OUT}" ${WORK_DIR}/window.json
  ${WORK_DIR}/headless.json)

kestrel_run(0 --headless --scene Level1 --frames 30 --data-dir ${WORK_DIR}/short
  --dump-state ${WORK_DIR}/short.json --record ${WORK_DIR}/short.replay)
set(short_out "${RUN_OUT}")
execute_process(COMMAND ${window} ${KESTREL} --no-vsync --replay ${WORK_DIR}/short.replay
    --data-dir ${WORK_DIR}/shown --dump-state ${WORK_DIR}/shown.json
  WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE code OUTPUT_VARIABLE shown_out
  ERROR_VARIABLE err TIMEOUT 240)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the windowed replay failed (${code}):\n${shown_out}\n${err}")
endif()
expect_same_run("the windowed replay" "${short_out}" "${shown_out}" ${WORK_DIR}/short.json
  ${WORK_DIR}/shown.json)
