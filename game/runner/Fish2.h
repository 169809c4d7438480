#pragma once
// A fish that leaps out of the water to the left ("JumpLeft" on its own state machine).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

class Fish2 : public engine::Component {
  KESTREL_COMPONENT(Fish2)
 public:
  /// The fish's own state machine, found at start.
  engine::Ref<engine::Animator> anim2;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<Fish2>& t) { t.Field("anim2", &Fish2::anim2); }
};

}  // namespace game
