#pragma once
// Scrolls the texture of the object's own material on both axes with game time.
#include "engine/core/Component.h"

namespace game {

class ScrollText : public engine::Component {
  KESTREL_COMPONENT(ScrollText)
 public:
  /// Texture offset per second of game time, on both axes.
  float speed = 0.1f;

  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<ScrollText>& t) { t.Field("speed", &ScrollText::speed); }
};

}  // namespace game
