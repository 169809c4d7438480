#pragma once
// A fish that leaps out of the water to the right ("JumpRight" on its own state machine).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

class Fish1 : public engine::Component {
  KESTREL_COMPONENT(Fish1)
 public:
  /// The fish's own state machine, found at start.
  engine::Ref<engine::Animator> anim1;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<Fish1>& t) { t.Field("anim1", &Fish1::anim1); }
};

}  // namespace game
