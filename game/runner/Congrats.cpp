/*
 * Sets the animator's "Triggered" bool when a Player-tagged collider enters; nothing here clears
 * it again.
 */
#include "game/runner/Congrats.h"

#include "engine/physics/Collider.h"

namespace game {

void Congrats::OnTriggerEnter(engine::Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  if (engine::Animator* machine = anim.get()) machine->SetBool("Triggered", true);
}

}  // namespace game
