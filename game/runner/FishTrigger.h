#pragma once
// A volume that sends its two fish leaping to either side when the runner enters it.
#include "engine/core/Component.h"
#include "game/runner/Fish1.h"
#include "game/runner/Fish2.h"

namespace game {

class FishTrigger : public engine::Component {
  KESTREL_COMPONENT(FishTrigger)
 public:
  /// Leaps right.
  engine::Ref<Fish1> fish1;
  /// Leaps left.
  engine::Ref<Fish2> fish2;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<FishTrigger>& t) {
    t.Field("fish1", &FishTrigger::fish1).Field("fish2", &FishTrigger::fish2);
  }
};

}  // namespace game
