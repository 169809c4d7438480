#include "engine/core/Bounds.h"

#include <cmath>

namespace engine {

Bounds Bounds::Transformed(const glm::mat4& m) const {
  // Centre moves with the matrix; each world half-extent sums the absolute columns.
  const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1.0f));
  const glm::vec3 e = extents();
  glm::vec3 worldExtent(0.0f);
  for (int axis = 0; axis < 3; ++axis) worldExtent += glm::abs(glm::vec3(m[axis])) * e[axis];
  return {c - worldExtent, c + worldExtent};
}

float Bounds::DistanceTo(const glm::vec3& p) const {
  const glm::vec3 nearest = glm::clamp(p, min, max);
  return glm::length(p - nearest);
}

void Bounds::Encapsulate(const glm::vec3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

}  // namespace engine
