#pragma once
// Where a ray met a collider.
#include <glm/glm.hpp>

namespace engine {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  /// The surface normal at the point (unit, facing the ray's origin side).
  glm::vec3 normal{0.0f};
  /// From the ray's origin to the point.
  float distance = 0.0f;
};

}  // namespace engine
