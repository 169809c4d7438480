# Every level can be finished: the autopilot, playing with the runner's own inputs and seeing
# only what lies ahead, reaches each finish with all ten coins on a fresh install; the finish
# opens the next level and the level map then shows the level's three stars.
include(${TESTS_DIR}/scripts/Expect.cmake)

foreach(n RANGE 1 9)
  math(EXPR next "${n} + 1")
  set(script ${WORK_DIR}/level${n}.script)
  file(WRITE ${script} "\
autopilot
until GameController.GameController.levelFinished = true within 150s
expect GameController.GameController.IsDead = false
expect GameController.GameController.coinScore = 10
expect pref Coin${n} = 10
wait 1s
expect pref levelReached >= ${next}
autopilot off
scene \"Main Menu\"
wait 2
expect Canvas/LevelMap/LevelStrip/Level${n}Card/Stars/StarCover1.active = false
expect Canvas/LevelMap/LevelStrip/Level${n}Card/Stars/StarCover3.active = false
")
  kestrel_run(0 --headless --quiet --ads never --scene Level${n} --script ${script}
    --data-dir ${WORK_DIR}/level${n})
endforeach()
