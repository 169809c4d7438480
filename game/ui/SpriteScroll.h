#pragma once
// Slides the object along world x in an endless loop with game time: 30 units from its
// start and back in one jump, on the plane z = 0.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class SpriteScroll : public engine::Component {
  KESTREL_COMPONENT(SpriteScroll)
 public:
  /// World units per second; negative slides left.
  float speed = -5.0f;

  static constexpr float kLoopLength = 30.0f;

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<SpriteScroll>& t) {
    t.Field("speed", &SpriteScroll::speed);
  }

 private:
  /// World x and y when the scene started.
  glm::vec2 startPos{0.0f};
};

}  // namespace game
