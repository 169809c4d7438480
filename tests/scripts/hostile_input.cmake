# Inputs that once aborted, overflowed the stack or never ended: a clear message and the
# right exit status now, and nothing lost.
include(${TESTS_DIR}/scripts/Expect.cmake)
set(hostile ${TESTS_DIR}/fixtures/hostile)
set(scene ${TESTS_DIR}/fixtures/app/Lifecycle.json)

# A number beyond a double in the preferences file: set aside, the run goes on.
file(MAKE_DIRECTORY ${WORK_DIR}/overflow)
file(COPY_FILE ${hostile}/prefs-overflow.json ${WORK_DIR}/overflow/prefs.json)
kestrel_run(0 --headless --frames 3 --scene ${scene} --data-dir ${WORK_DIR}/overflow)
expect_contains("${RUN_ERR}" "number overflow")
if(NOT EXISTS ${WORK_DIR}/overflow/prefs.json.damaged-1)
  message(FATAL_ERROR "the preferences file with an overflowing number was not kept aside")
endif()

# Scene files with such a number, or nested far too deep: refused, naming file and place.
kestrel_run(3 --headless --frames 3 --scene ${hostile}/scene-number-overflow.json --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "scene-number-overflow.json")
expect_contains("${RUN_ERR}" "number overflow")
foreach(deep settings field at)
  kestrel_run(3 --headless --frames 3 --scene ${hostile}/scene-deep-${deep}.json --data-dir ${WORK_DIR}/data)
  expect_contains("${RUN_ERR}" "scene-deep-${deep}.json at /")
  expect_contains("${RUN_ERR}" "nested deeper than")
endforeach()

# Sixteen thousand coins start (this used to take about a minute).
kestrel_run(0 --headless --frames 2 --quiet --scene ${hostile}/scene-grid-16000-coins.json --data-dir ${WORK_DIR}/data)

# Frame counts and frame times that could never end or are not numbers.
foreach(frames -1 -5 99999999999999999999)
  kestrel_run(2 --headless --frames ${frames} --scene ${scene} --data-dir ${WORK_DIR}/data)
  expect_contains("${RUN_ERR}" "--frames")
endforeach()
foreach(dt nan inf -0.1)
  kestrel_run(2 --headless --frames 1 --dt ${dt} --scene ${scene} --data-dir ${WORK_DIR}/data)
  expect_contains("${RUN_ERR}" "--dt")
endforeach()

# A leaderboard file whose format is not text: set aside; the death step still saves the best.
# (The tutorial counts as seen, so the runner meets the first hurdle instead of its prompt.)
file(WRITE ${WORK_DIR}/crash.script "pref int tutorial_trigger 1\nwait 600\n")
file(MAKE_DIRECTORY ${WORK_DIR}/board)
file(COPY_FILE ${hostile}/leaderboard-format.json ${WORK_DIR}/board/leaderboard.json)
kestrel_run(0 --headless --quiet --scene Level1 --ads never --script ${WORK_DIR}/crash.script
  --data-dir ${WORK_DIR}/board)
if(NOT EXISTS ${WORK_DIR}/board/leaderboard.json.damaged-1)
  message(FATAL_ERROR "the damaged leaderboard file was not kept aside")
endif()
file(READ ${WORK_DIR}/board/leaderboard.json board)
expect_contains("${board}" "\"best\"")
file(READ ${WORK_DIR}/board/prefs.json prefs)
expect_contains("${prefs}" "HighestScore")

# A store that cannot be written at exit (a folder where the file goes) is said, not dropped.
file(MAKE_DIRECTORY ${WORK_DIR}/unwritable/prefs.json)
kestrel_run(4 --headless --quiet --scene Level1 --ads never --frames 600 --data-dir ${WORK_DIR}/unwritable)
expect_contains("${RUN_ERR}" "the changes of this run are lost")

# The mix into a folder that does not exist fails as a state dump there does.
kestrel_run(1 --headless --frames 3 --scene ${scene} --wav ${WORK_DIR}/missing/mix.wav --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "mix.wav")
kestrel_run(1 --headless --frames 3 --scene ${scene} --dump-state ${WORK_DIR}/missing/state.json --data-dir ${WORK_DIR}/data)
