# Level1 with a crash after the half-way checkpoint, a continue through a rewarded
# advertisement and the finish; the song comes back 0.4 s after the checkpoint's song time.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --scene Level1 --ads ready
  --script ${TESTS_DIR}/fixtures/game/level1_continue.script --data-dir ${WORK_DIR}/data)

# Thousandths of the number that follows `label` in the run's output.
function(logged_thousandths label out)
  if(NOT RUN_OUT MATCHES "${label}([0-9]+)(\\.([0-9]*))?")
    message(FATAL_ERROR "no \"${label}\" line in:\n${RUN_OUT}")
  endif()
  set(digits "${CMAKE_MATCH_3}000")
  string(SUBSTRING "${digits}" 0 3 digits)
  math(EXPR value "${CMAKE_MATCH_1} * 1000 + 1${digits} - 1000")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
logged_thousandths("Music starts at" checkpoint)
logged_thousandths("Song Time" resumed)
math(EXPR lead "${resumed} - ${checkpoint}")
if(lead LESS 399 OR lead GREATER 401)
  message(FATAL_ERROR "the song resumed ${lead} ms after the checkpoint's song time:\n${RUN_OUT}")
endif()
expect_lines_in_order("${RUN_OUT}" "hithurdle"
  "Rewarded ad has completed. The user should be rewarded now." "1")
