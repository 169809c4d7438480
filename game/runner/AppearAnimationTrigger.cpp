/*
 * Starts with the flag cleared, whatever the scene set, and raises it when an object tagged
 * "Player" enters.
 */
#include "game/runner/AppearAnimationTrigger.h"

#include "engine/physics/Collider.h"

namespace game {

void AppearAnimationTrigger::OnStart() {
  trigger = false;
}

void AppearAnimationTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.object().tag() == "Player") trigger = true;
}

}  // namespace game
