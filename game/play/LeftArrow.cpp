/*
 * Entering the trigger sets `left` and holds the run if MayHold accepts the collider;
 * ClickedLeft(), called directly or from the key check in OnUpdate, clears the flag and lets the
 * run go on.
 */
#include "game/play/LeftArrow.h"

#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "game/play/GameController.h"

namespace game {

void LeftArrow::OnTriggerEnter(engine::Collider& other) {
  if (!MayHold(other)) return;
  left = true;
  HoldRun(leftObj, gameController.get());
}

void LeftArrow::OnUpdate() {
  if (left && runtime().input().GetKeyDown(engine::Key::Left)) ClickedLeft();
}

void LeftArrow::ClickedLeft() {
  // A press while this prompt holds nothing, or a second press after the release, must not reach
  // LetRunGoOn.
  if (!left) return;
  left = false;
  LetRunGoOn(leftObj, gameController.get());
}

void LeftArrow::Describe(engine::TypeBuilder<LeftArrow>& t) {
  t.Field("left", &LeftArrow::left)
      .Field("animator", &LeftArrow::animator)
      .Field("gameController", &LeftArrow::gameController)
      .Field("leftObj", &LeftArrow::leftObj);
  t.Method("ClickedLeft", &LeftArrow::ClickedLeft).Method("Restart", &LeftArrow::Restart);
}

}  // namespace game
