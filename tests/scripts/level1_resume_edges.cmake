# Resumes at the edges of the countdowns: a pause around the start's "GO", and a resume
# countdown that lands exactly on 0 at a sixteenth of a second a frame.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --quiet --scene Level1 --ads never
  --script ${TESTS_DIR}/fixtures/game/level1_pause_at_go.script --data-dir ${WORK_DIR}/go)
kestrel_run(0 --headless --quiet --scene Level1 --ads never --dt 0.0625
  --script ${TESTS_DIR}/fixtures/game/level1_resume_sixteenth.script --data-dir ${WORK_DIR}/sixteenth)
