# The shared services end to end: Level1 played to its finish with --services sends the
# score to the board and the level-end event to the stream of a redis-server of this test's
# own (127.0.0.1, no persistence), under the device id kept in the data folder.
include(${TESTS_DIR}/scripts/Expect.cmake)

# A bad address on the command line is refused; a bad one in the environment is ignored.
kestrel_run(2 --headless --frames 1 --services http://127.0.0.1:1 --data-dir ${WORK_DIR}/bad)
expect_contains("${RUN_ERR}" "is not a redis://HOST:PORT address")
set(ENV{KESTREL_SERVICES} "redis://user:pw@host:1")
kestrel_run(0 --headless --frames 1 --quiet --data-dir ${WORK_DIR}/bad)
expect_contains("${RUN_ERR}" "KESTREL_SERVICES ignored")
unset(ENV{KESTREL_SERVICES})

find_program(REDIS_SERVER redis-server REQUIRED)
find_program(REDIS_CLI redis-cli REQUIRED)
set(port "")
foreach(attempt RANGE 1 8)
  string(RANDOM LENGTH 4 ALPHABET 0123456789 r)
  math(EXPR candidate "20000 + ${r} * 4")
  file(REMOVE ${WORK_DIR}/redis.pid)
  execute_process(COMMAND ${REDIS_SERVER} --port ${candidate} --bind 127.0.0.1 --save "" --appendonly no
    --daemonize yes --pidfile ${WORK_DIR}/redis.pid --logfile ${WORK_DIR}/redis.log
    RESULT_VARIABLE started)
  foreach(wait RANGE 1 40)
    # Only our own server will do: another test's may hold the port we picked.
    execute_process(COMMAND ${REDIS_CLI} -p ${candidate} info server OUTPUT_VARIABLE info ERROR_QUIET)
    if(EXISTS ${WORK_DIR}/redis.pid AND info MATCHES "process_id:([0-9]+)")
      set(answering ${CMAKE_MATCH_1})
      file(READ ${WORK_DIR}/redis.pid ours)
      string(STRIP "${ours}" ours)
      if(answering STREQUAL ours)
        set(port ${candidate})
        break()
      endif()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 0.05)
  endforeach()
  if(port)
    break()
  endif()
endforeach()
if(NOT port)
  message(FATAL_ERROR "redis-server did not start:\n${started}")
endif()

function(redis out)
  execute_process(COMMAND ${REDIS_CLI} -p ${port} ${ARGN} OUTPUT_VARIABLE text
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

file(WRITE ${WORK_DIR}/finish.script "\
autopilot
until GameController.GameController.levelFinished = true within 150s
wait 1s
")
execute_process(COMMAND ${KESTREL} --headless --quiet --ads never --scene Level1
  --script ${WORK_DIR}/finish.script --data-dir ${WORK_DIR}/device
  --services redis://127.0.0.1:${port}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
redis(board ZREVRANGE kestrel:board:highscore 0 -1 WITHSCORES)
redis(events XRANGE kestrel:events - +)
execute_process(COMMAND ${REDIS_CLI} -p ${port} shutdown nosave OUTPUT_QUIET ERROR_QUIET)

if(NOT code EQUAL 0)
  message(FATAL_ERROR "the run exited ${code}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()
file(READ ${WORK_DIR}/device/services.json identity)
string(JSON device GET "${identity}" deviceId)
string(REPLACE "\n" ";" board "${board}")
list(LENGTH board members)
if(NOT members EQUAL 2)
  message(FATAL_ERROR "expected one device on the board, got: ${board}")
endif()
list(GET board 0 member)
list(GET board 1 score)
if(NOT member STREQUAL device OR NOT score GREATER 0)
  message(FATAL_ERROR "expected ${device} with a score on the board, got ${member} ${score}")
endif()
expect_contains("${events}" "level_end")
expect_contains("${events}" "param:level\n1")
expect_contains("${events}" "${device}")
expect_contains("${err}" "services: connected to redis at 127.0.0.1:${port}")
