# A scripted Level1 run recorded, then played back from the replay file alone: the same
# game log, the same state at the end, the same saved data; damaged and foreign replay
# files are refused with a clear message.
include(${TESTS_DIR}/scripts/Expect.cmake)

kestrel_run(0 --headless --scene Level1 --ads simulated --ad-load 0.5
  --script ${TESTS_DIR}/fixtures/game/level1_recorded.script
  --data-dir ${WORK_DIR}/recorded --dump-state ${WORK_DIR}/recorded.json
  --record ${WORK_DIR}/run.replay)
set(recorded_out "${RUN_OUT}")
expect_lines_in_order("${recorded_out}" "hithurdle"
  "Rewarded ad has completed. The user should be rewarded now.")
file(READ ${WORK_DIR}/recorded.json recorded_state)
string(JSON levelReached GET "${recorded_state}" prefs levelReached)
if(NOT levelReached EQUAL 2)
  message(FATAL_ERROR "the recorded run did not reach the finish:\n${recorded_state}")
endif()

# Played back in a fresh data folder, as a fresh install.
kestrel_run(0 --headless --replay ${WORK_DIR}/run.replay --data-dir ${WORK_DIR}/replayed
  --dump-state ${WORK_DIR}/replayed.json)
expect_same_run("the replay" "${recorded_out}" "${RUN_OUT}" ${WORK_DIR}/recorded.json
  ${WORK_DIR}/replayed.json)
file(READ ${WORK_DIR}/recorded/prefs.json recorded_prefs)
file(READ ${WORK_DIR}/replayed/prefs.json replayed_prefs)
if(NOT replayed_prefs STREQUAL recorded_prefs)
  message(FATAL_ERROR "the replay saved other data\n${recorded_prefs}\n---\n${replayed_prefs}")
endif()

# A run recorded over saved data starts from that data when it is played back, whatever
# the folder it is played in holds.
kestrel_run(0 --headless --scene Level1 --frames 30 --data-dir ${WORK_DIR}/recorded
  --dump-state ${WORK_DIR}/second.json --record ${WORK_DIR}/second.replay)
file(WRITE ${WORK_DIR}/replayed/prefs.json "{\"levelReached\": 9}")
kestrel_run(0 --headless --replay ${WORK_DIR}/second.replay --data-dir ${WORK_DIR}/replayed
  --dump-state ${WORK_DIR}/second_replayed.json)
file(READ ${WORK_DIR}/second.json second_state)
file(READ ${WORK_DIR}/second_replayed.json second_replayed_state)
if(NOT second_replayed_state STREQUAL second_state)
  message(FATAL_ERROR "the replay did not start from the recorded data\n${second_state}\n---\n${second_replayed_state}")
endif()

# Damaged and foreign files.
file(READ ${WORK_DIR}/run.replay replay_text)
string(FIND "${replay_text}" "\nend " end_at)
string(SUBSTRING "${replay_text}" 0 ${end_at} cut_text)
file(WRITE ${WORK_DIR}/cut.replay "${cut_text}\n")
kestrel_run(2 --headless --replay ${WORK_DIR}/cut.replay --data-dir ${WORK_DIR}/bad)
expect_contains("${RUN_ERR}" "the replay is cut short")
string(REPLACE " input key-down Left" " input key-down Sideways" bad_key "${replay_text}")
file(WRITE ${WORK_DIR}/bad_key.replay "${bad_key}")
kestrel_run(2 --headless --replay ${WORK_DIR}/bad_key.replay --data-dir ${WORK_DIR}/bad)
expect_contains("${RUN_ERR}" "unknown key \"Sideways\"")
file(WRITE ${WORK_DIR}/foreign.replay "{\"objects\": []}\n")
kestrel_run(2 --headless --replay ${WORK_DIR}/foreign.replay --data-dir ${WORK_DIR}/bad)
expect_contains("${RUN_ERR}" "is not a Kestrel Run replay")
kestrel_run(2 --headless --replay ${WORK_DIR}/missing.replay --data-dir ${WORK_DIR}/bad)
expect_contains("${RUN_ERR}" "cannot read the replay")
kestrel_run(2 --headless --replay ${WORK_DIR}/run.replay)
expect_contains("${RUN_ERR}" "--data-dir")
kestrel_run(2 --headless --replay ${WORK_DIR}/run.replay --seed 3 --data-dir ${WORK_DIR}/bad)
expect_contains("${RUN_ERR}" "--seed cannot be given with it")
