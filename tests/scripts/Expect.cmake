# Helpers for scripted runs of the `kestrel` program (included by each run file).
# Each run file is a CTest test: cmake -DKESTREL=... -DTESTS_DIR=... -DWORK_DIR=... -P run.cmake

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# kestrel_run(<expected exit code> ARGS...): runs kestrel; sets RUN_OUT, RUN_ERR.
function(kestrel_run expected_code)
  execute_process(COMMAND ${KESTREL} ${ARGN}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  set(RUN_OUT "${out}" PARENT_SCOPE)
  set(RUN_ERR "${err}" PARENT_SCOPE)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "kestrel ${ARGN}\nexited ${code}, expected ${expected_code}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
endfunction()

# expect_lines_in_order(<text> LINES...): each line appears as a whole line, in this order.
function(expect_lines_in_order text)
  string(REPLACE "\n" ";" got "${text}")
  set(at 0)
  list(LENGTH got count)
  foreach(wanted ${ARGN})
    set(found FALSE)
    while(at LESS count)
      list(GET got ${at} line)
      math(EXPR at "${at} + 1")
      if(line STREQUAL wanted)
        set(found TRUE)
        break()
      endif()
    endwhile()
    if(NOT found)
      message(FATAL_ERROR "expected the line \"${wanted}\" (in order) in:\n${text}")
    endif()
  endforeach()
endfunction()

function(expect_contains text wanted)
  string(FIND "${text}" "${wanted}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "expected \"${wanted}\" in:\n${text}")
  endif()
endfunction()

# Two plays of one run: the same log lines and the same state files (--dump-state).
function(expect_same_run what first_out second_out first_state_file second_state_file)
  if(NOT second_out STREQUAL first_out)
    message(FATAL_ERROR "${what} logged other lines\n--- first\n${first_out}\n--- second\n${second_out}")
  endif()
  file(READ ${first_state_file} first_state)
  file(READ ${second_state_file} second_state)
  if(NOT second_state STREQUAL first_state)
    message(FATAL_ERROR "${what} ended elsewhere\n--- first\n${first_state}\n--- second\n${second_state}")
  endif()
endfunction()
