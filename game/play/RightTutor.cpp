/*
 * Pairs one hold with one release of the run: entering the volume starts the hold, and the lane
 * control or the right arrow key ends it. The flag `right` links the two and gates both ways out,
 * while the base class does the actual stopping and resuming.
 */
#include "game/play/RightTutor.h"

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "game/play/GameController.h"

namespace game {

void RightTutor::OnTriggerEnter(engine::Collider& other) {
  if (!MayHold(other)) return;
  right = true;
  HoldRun(rightObj, gameController.get());
}

void RightTutor::OnUpdate() {
  if (right && runtime().input().GetKeyDown(engine::Key::Right)) ClickedRight();
}

void RightTutor::ClickedRight() {
  // A press with no hold on must not touch the time scale or the song.
  if (!right) return;
  right = false;
  LetRunGoOn(rightObj, gameController.get());
}

void RightTutor::Describe(engine::TypeBuilder<RightTutor>& t) {
  t.Field("right", &RightTutor::right)
      .Field("animator", &RightTutor::animator)
      .Field("gameController", &RightTutor::gameController)
      .Field("rightObj", &RightTutor::rightObj);
  t.Method("ClickedRight", &RightTutor::ClickedRight).Method("Restart", &RightTutor::Restart);
}

}  // namespace game
