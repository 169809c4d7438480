/*
 * Builds a sphere as a capsule whose two ends coincide, handing MakeShape to KeptShape as the way
 * to build it.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape SphereCollider::ComputeShape() const {
  return KeptShape(ShapeMemo::Of(center, radius), [this] { return MakeShape(); });
}

Shape SphereCollider::MakeShape() const {
  if (OnPlainRoot()) {
    const glm::vec3 c = PlainRootPoint(center);
    return Shape::Capsule(c, c, std::abs(radius));
  }
  const glm::mat4& m = transform().localToWorld();
  // The columns' lengths are the axis scales: 1, 2 and 3 turn radius 0.5 into 1.5.
  const float scale = std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  const glm::vec3 c(m * glm::vec4(center, 1.0f));
  return Shape::Capsule(c, c, std::abs(radius) * scale);
}

}  // namespace engine
