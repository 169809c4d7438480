/*
 * Polls the linked volume each frame and passes its flag to the animator, skipping frames where
 * either is missing.
 */
#include "game/runner/AppearAnim.h"

namespace game {

void AppearAnim::OnStart() {
  anim = GetComponent<engine::Animator>();
}

void AppearAnim::OnUpdate() {
  AppearAnimationTrigger* volume = appearAnimationTrigger.get();
  engine::Animator* machine = anim.get();
  if (volume && machine && volume->trigger) machine->SetTrigger("Triggered");
}

}  // namespace game
