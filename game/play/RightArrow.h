#pragma once
// Marks a right-lane prompt object of the tutorial: hidden when the scene starts, until a
// prompt shows it.
#include "engine/core/Component.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class RightArrow : public engine::Component {
  KESTREL_COMPONENT(RightArrow)
 public:
  /// The state machine of this object, taken when the scene starts; not used further.
  engine::Ref<engine::Animator> anim;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<RightArrow>& t);
};

}  // namespace game
