#pragma once
// A volume that remembers, for good, that the runner has entered it.
#include "engine/core/Component.h"

namespace game {

class AppearAnimationTrigger : public engine::Component {
  KESTREL_COMPONENT(AppearAnimationTrigger)
 public:
  /// True once the runner has entered; never cleared.
  bool trigger = false;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<AppearAnimationTrigger>& t) {
    t.Field("trigger", &AppearAnimationTrigger::trigger);
  }
};

}  // namespace game
