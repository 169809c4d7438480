# The helpers of Expect.cmake themselves: each must pass what it should and stop the run
# on what it should not, or every scripted run built on them would pass unchecked.
set(CASES_DIR ${WORK_DIR}/cases)
file(REMOVE_RECURSE ${CASES_DIR})
file(MAKE_DIRECTORY ${CASES_DIR})

# expect_case(<name> <PASS|FAIL> <cmake code>): runs the code after Expect.cmake in its own
# cmake process and checks that it finished (PASS) or stopped with an error (FAIL).
function(expect_case name outcome code)
  set(script ${CASES_DIR}/${name}.cmake)
  file(WRITE ${script} "include(\"${TESTS_DIR}/scripts/Expect.cmake\")\n${code}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DKESTREL=${CMAKE_COMMAND} -DTESTS_DIR=${TESTS_DIR}
                          -DWORK_DIR=${CASES_DIR}/${name} -P ${script}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(outcome STREQUAL "PASS" AND NOT code EQUAL 0)
    message(FATAL_ERROR "${name}: expected to pass, stopped with:\n${err}")
  elseif(outcome STREQUAL "FAIL" AND code EQUAL 0)
    message(FATAL_ERROR "${name}: expected to stop the run, but it passed")
  endif()
endfunction()

expect_case(lines_in_order PASS [[expect_lines_in_order("a\nb\nc\n" a c)]])
expect_case(lines_repeated_in_order PASS [[expect_lines_in_order("x\ny\nx\n" x y x)]])
expect_case(lines_out_of_order FAIL [[expect_lines_in_order("a\nb\nc\n" c a)]])
expect_case(line_used_twice FAIL [[expect_lines_in_order("a\nb\n" a a)]])
expect_case(line_only_part_of_a_line FAIL [[expect_lines_in_order("abc\n" ab)]])
expect_case(line_missing FAIL [[expect_lines_in_order("" a)]])

expect_case(contains PASS [[expect_contains("hello world" "lo w")]])
expect_case(does_not_contain FAIL [[expect_contains("hello world" "bye")]])

expect_case(run_exit_code_as_expected PASS [[kestrel_run(0 -E true)]])
expect_case(run_other_exit_code FAIL [[kestrel_run(0 -E false)]])
expect_case(run_output_captured PASS [[
kestrel_run(0 -E echo captured)
expect_contains("${RUN_OUT}" "captured")]])
expect_case(run_in_a_fresh_work_folder PASS [[
file(WRITE ${WORK_DIR}/left-over "x")
include("${TESTS_DIR}/scripts/Expect.cmake")
if(EXISTS ${WORK_DIR}/left-over)
  message(FATAL_ERROR "the work folder was not emptied")
endif()]])
