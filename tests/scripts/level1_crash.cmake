# Level1 from the countdown to a crash: the hit line, the best distance stored, the lose panel.
include(${TESTS_DIR}/scripts/Expect.cmake)

# Thousandths of a decimal number, as an integer (floats and doubles of one value agree).
function(thousandths value out)
  if(NOT value MATCHES "^(-?)([0-9]+)(\\.([0-9]*))?$")
    message(FATAL_ERROR "not a decimal number: ${value}")
  endif()
  set(digits "${CMAKE_MATCH_4}000")
  string(SUBSTRING "${digits}" 0 3 digits)
  math(EXPR result "${CMAKE_MATCH_1}(${CMAKE_MATCH_2} * 1000 + 1${digits} - 1000)")
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(expect_near a b what)
  thousandths("${a}" ia)
  thousandths("${b}" ib)
  math(EXPR gap "${ia} - ${ib}")
  if(gap GREATER 1 OR gap LESS -1)
    message(FATAL_ERROR "${what}: ${a} and ${b} differ")
  endif()
endfunction()

kestrel_run(0 --headless --scene Level1 --ads never
  --script ${TESTS_DIR}/fixtures/game/level1_crash.script
  --data-dir ${WORK_DIR}/data --dump-state ${WORK_DIR}/state.json)
expect_lines_in_order("${RUN_OUT}" "hithurdle")
string(FIND "${RUN_OUT}" "Splashsound" splash)
if(NOT splash EQUAL -1)
  message(FATAL_ERROR "a crash plays only the hit sound:\n${RUN_OUT}")
endif()

file(READ ${WORK_DIR}/state.json state)
string(JSON best GET "${state}" prefs HighestScore)
string(JSON died GET "${state}" fields "herolevel1.transform.position.z")
string(JSON scored GET "${state}" fields "GameController.GameController.highest_Score")
expect_near("${best}" "${died}" "the stored best distance and the place of death")
expect_near("${scored}" "${died}" "the run's distance and the place of death")

# The best distance is on disk for the next launch.
kestrel_run(0 --headless --quiet --frames 2 --scene Level1 --data-dir ${WORK_DIR}/data
  --dump-state ${WORK_DIR}/second.json)
file(READ ${WORK_DIR}/second.json second)
string(JSON kept GET "${second}" prefs HighestScore)
if(NOT kept STREQUAL best)
  message(FATAL_ERROR "the best distance did not survive the run:\n${second}")
endif()
