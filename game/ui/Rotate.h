#pragma once
// Spins the object about the world's vertical axis at 100 degrees per second of game time,
// keeping the tilt it had at scene start.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class Rotate : public engine::Component {
  KESTREL_COMPONENT(Rotate)
 public:
  static constexpr float kDegreesPerSecond = 100.0f;

  void OnStart() override;
  void OnUpdate() override;

 private:
  /// The world rotation as Euler angles, degrees.
  glm::vec3 angle{0.0f};
};

}  // namespace game
