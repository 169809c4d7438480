#pragma once
// Sets off its object's animation once the linked volume has been entered. The trigger is
// fired again every frame from then on, so every transition it guards is taken at once.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/runner/AppearAnimationTrigger.h"

namespace game {

class AppearAnim : public engine::Component {
  KESTREL_COMPONENT(AppearAnim)
 public:
  /// The volume this animation waits for.
  engine::Ref<AppearAnimationTrigger> appearAnimationTrigger;
  /// The object's own state machine, found at start; its trigger "Triggered" is fired.
  engine::Ref<engine::Animator> anim;

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<AppearAnim>& t) {
    t.Field("appearAnimationTrigger", &AppearAnim::appearAnimationTrigger)
        .Field("anim", &AppearAnim::anim);
  }
};

}  // namespace game
