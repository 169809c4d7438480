#pragma once
// A log that drops onto the track when the runner enters its volume, with a puff of smoke
// as it lands half a second later.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

class LogFalling : public engine::Component {
  KESTREL_COMPONENT(LogFalling)
 public:
  /// The log's state machine; its bool "Triggered" starts the fall.
  engine::Ref<engine::Animator> logFalling_anim;
  /// Shown when the log lands; shown or hidden before that as the scene has it.
  engine::ObjectRef smoke;
  /// Nothing reads it.
  bool triggered = true;

  /// Game seconds from the runner's entry to the smoke.
  static constexpr float kSmokeDelay = 0.5f;

  void OnTriggerEnter(engine::Collider& other) override;
  /// Shows the smoke; reached as a deferred call by name.
  void InvokeTheSmoke();

  static void Describe(engine::TypeBuilder<LogFalling>& t) {
    t.Field("logFalling_anim", &LogFalling::logFalling_anim)
        .Field("smoke", &LogFalling::smoke)
        .Field("triggered", &LogFalling::triggered)
        .Method("InvokeTheSmoke", &LogFalling::InvokeTheSmoke);
  }
};

}  // namespace game
