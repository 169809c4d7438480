#pragma once
// An axis-aligned box: a mesh's extent, or an object's extent in the world.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 extents() const { return (max - min) * 0.5f; }
  /// The box around this one after `m` moves, turns and scales it.
  Bounds Transformed(const glm::mat4& m) const;
  /// Distance from `p` to the nearest point of the box (0 inside).
  float DistanceTo(const glm::vec3& p) const;
  void Encapsulate(const glm::vec3& p);
};

}  // namespace engine
