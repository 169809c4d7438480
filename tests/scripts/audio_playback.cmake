# The demo scene's music headless: no audio device is opened, the song's position follows
# the fixed frame time exactly, and a script can read and move it.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --scene ${TESTS_DIR}/../content/scenes/Demo.json
  --script ${TESTS_DIR}/fixtures/audio/playback.script
  --data-dir ${WORK_DIR}/data --dump-state ${WORK_DIR}/state.json)
file(READ ${WORK_DIR}/state.json state)
string(JSON time GET "${state}" fields "Music.AudioSource.time")
if(NOT time EQUAL 11)
  message(FATAL_ERROR "unexpected song position in the state dump:\n${state}")
endif()
if(RUN_ERR MATCHES "audio device")
  message(FATAL_ERROR "a headless run touched the audio device:\n${RUN_ERR}")
endif()
