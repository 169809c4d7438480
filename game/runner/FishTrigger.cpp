#include "game/runner/FishTrigger.h"

#include "engine/physics/Collider.h"

namespace game {

void FishTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.object().tag() != "Player") return;
  // A fish whose start has not run yet has no state machine and stays in the water.
  if (Fish1* right = fish1.get())
    if (engine::Animator* anim = right->anim1.get()) anim->SetTrigger("JumpRight");
  if (Fish2* left = fish2.get())
    if (engine::Animator* anim = left->anim2.get()) anim->SetTrigger("JumpLeft");
}

}  // namespace game
