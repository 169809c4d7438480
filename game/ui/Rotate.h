#pragma once
// Spins the object about the world's vertical axis at 100 degrees per second of game time,
// keeping the tilt it had at scene start.
//
// The heading is a unit complex number turned by each frame's step, so a frame costs a few
// multiplications and no sine or cosine.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace game {

class Rotate : public engine::Component {
  KESTREL_COMPONENT(Rotate)
 public:
  static constexpr float kDegreesPerSecond = 100.0f;

  void OnStart() override;
  void OnUpdate() override;

 private:
  /// The world rotation at start without its heading (the x and z Euler turns).
  glm::quat tilt_{1.0f, 0.0f, 0.0f, 0.0f};
  /// Cosine and sine of half the heading.
  glm::vec2 heading_{1.0f, 0.0f};
  /// Cosine and sine of half the last frame's step, and the time step it was made for.
  glm::vec2 step_{1.0f, 0.0f};
  float stepFor_ = 0.0f;
};

}  // namespace game
