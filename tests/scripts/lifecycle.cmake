# The lifecycle probe fixture run from a script: log lines in order, and the state dump.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --scene ${TESTS_DIR}/fixtures/app/Lifecycle.json
  --script ${TESTS_DIR}/fixtures/app/lifecycle.script
  --data-dir ${WORK_DIR}/data --dump-state ${WORK_DIR}/state.json)
expect_lines_in_order("${RUN_OUT}"
  "first create" "first enable" "child create" "child enable"
  "first start" "child start" "hidden create" "hidden enable" "hidden start"
  "first ping" "first count 2" "first count 1" "first count done" "first focus lost"
  "child disable" "first disable" "hidden disable" "first destroy")

file(READ ${WORK_DIR}/state.json state)
string(JSON scene GET "${state}" scene)
string(JSON count GET "${state}" prefs count)
string(JSON updates GET "${state}" fields "First.LifecycleProbe.updates")
if(NOT scene STREQUAL "Lifecycle" OR NOT count EQUAL 4 OR updates LESS 100)
  message(FATAL_ERROR "unexpected state dump:\n${state}")
endif()

# The preferences written by the script are on disk for the next run.
kestrel_run(0 --headless --quiet --frames 1 --scene ${TESTS_DIR}/fixtures/app/Lifecycle.json
  --data-dir ${WORK_DIR}/data --dump-state ${WORK_DIR}/second.json)
file(READ ${WORK_DIR}/second.json second)
string(JSON count GET "${second}" prefs count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "preferences did not survive the run:\n${second}")
endif()
