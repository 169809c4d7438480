# Bad command lines, files and scripts: a clear message and a non-zero exit, never a crash.
include(${TESTS_DIR}/scripts/Expect.cmake)
set(scene ${TESTS_DIR}/fixtures/app/Lifecycle.json)

kestrel_run(0 --help)
expect_contains("${RUN_OUT}" "--headless")
expect_contains("${RUN_OUT}" "--scene NAME")
expect_contains("${RUN_OUT}" "Controls:")
expect_contains("${RUN_OUT}" "\"Level1\"")
if(RUN_OUT MATCHES "TEXT:FILE|FLOAT|INT in|when headless")
  message(FATAL_ERROR "the help shows the option library's type texts:\n${RUN_OUT}")
endif()

kestrel_run(2 --headless --scene ${scene} --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "--headless needs --script FILE or --frames N")

kestrel_run(2 --frames abc)
kestrel_run(2 --no-such-option)

kestrel_run(3 --headless --frames 1 --scene NoSuchScene --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "NoSuchScene")
kestrel_run(3 --headless --frames 1 --scene level1 --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "did you mean \"Level1\"?")
expect_contains("${RUN_ERR}" "\"Main Menu\"")

file(WRITE ${WORK_DIR}/broken.json "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"NoSuchType\" } ] } ] }")
kestrel_run(3 --headless --frames 1 --scene ${WORK_DIR}/broken.json --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "/objects/0/components/0/type")
expect_contains("${RUN_ERR}" "unknown component type \"NoSuchType\"")

file(WRITE ${WORK_DIR}/bad.script "wait 1\nexpect First.LifecycleProbe.updates = 99\n")
kestrel_run(1 --headless --quiet --scene ${scene} --script ${WORK_DIR}/bad.script --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "bad.script:2: expected First.LifecycleProbe.updates = 99, found 1")

file(WRITE ${WORK_DIR}/unknown.script "jump 3\n")
kestrel_run(2 --headless --scene ${scene} --script ${WORK_DIR}/unknown.script --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "unknown.script:1: unknown command \"jump\"")

file(WRITE ${WORK_DIR}/timeout.script "until log \"never\" within 0.5s\n")
kestrel_run(1 --headless --quiet --scene ${scene} --script ${WORK_DIR}/timeout.script --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "no log line contained \"never\" within 0.5s")

# A damaged preferences file is set aside; the run goes on from defaults.
file(MAKE_DIRECTORY ${WORK_DIR}/damaged)
file(WRITE ${WORK_DIR}/damaged/prefs.json "{ this is not json")
kestrel_run(0 --headless --frames 2 --scene ${scene} --data-dir ${WORK_DIR}/damaged)
expect_contains("${RUN_ERR}" "prefs.json")
file(GLOB kept ${WORK_DIR}/damaged/prefs.json.damaged*)
if(NOT kept)
  message(FATAL_ERROR "the damaged preferences file was not kept aside")
endif()

# Advertising: a bad network choice is refused; answering with nothing on screen fails clearly.
kestrel_run(2 --headless --frames 1 --ads sometimes --scene ${scene} --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "fill rate")
file(WRITE ${WORK_DIR}/ad.script "wait 1\nad complete\n")
kestrel_run(1 --headless --quiet --ads ready --scene ${scene} --script ${WORK_DIR}/ad.script --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "ad.script:2:")
file(WRITE ${WORK_DIR}/click.script "click NoSuchButton\n")
kestrel_run(1 --headless --quiet --scene ${scene} --script ${WORK_DIR}/click.script --data-dir ${WORK_DIR}/data)
expect_contains("${RUN_ERR}" "NoSuchButton")

# The mix can be written to a WAV file, headless too.
kestrel_run(0 --headless --frames 30 --scene ${scene} --wav ${WORK_DIR}/mix.wav --data-dir ${WORK_DIR}/data)
file(SIZE ${WORK_DIR}/mix.wav wav_size)
if(wav_size LESS 44)
  message(FATAL_ERROR "the WAV capture was not written (${wav_size} bytes)")
endif()
