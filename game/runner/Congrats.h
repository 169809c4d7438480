#pragma once
// A decoration whose animation starts when the runner passes.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

class Congrats : public engine::Component {
  KESTREL_COMPONENT(Congrats)
 public:
  engine::Ref<engine::Animator> anim;

  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Congrats>& t) { t.Field("anim", &Congrats::anim); }
};

}  // namespace game
