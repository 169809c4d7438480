#include "game/runner/Congrats.h"

#include "engine/physics/Collider.h"

namespace game {

void Congrats::OnTriggerEnter(engine::Collider& other) {
  if (other.object().CompareTag("Player")) anim->SetBool("Triggered", true);
}

}  // namespace game
