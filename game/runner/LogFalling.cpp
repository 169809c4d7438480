/*
 * The runner's entry starts the fall animation and schedules the smoke.
 */
#include "game/runner/LogFalling.h"

#include "engine/physics/Collider.h"
#include "game/play/ObjectSwitch.h"

namespace game {

void LogFalling::OnTriggerEnter(engine::Collider& other) {
  if (other.object().tag() != "Player") return;
  // The string must match the method name registered in Describe, since the call is made by name.
  Invoke("InvokeTheSmoke", kSmokeDelay);
  if (engine::Animator* anim = logFalling_anim.get()) anim->SetBool("Triggered", true);
}

void LogFalling::InvokeTheSmoke() {
  ObjectSwitch::Show(smoke);
}

}  // namespace game
