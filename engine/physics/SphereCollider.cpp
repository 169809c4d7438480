#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape SphereCollider::ComputeShape() const {
  ShapeMemo* memo = shapeMemo();
  if (!memo) return MakeShape();  // joining: nothing to keep yet
  const uint32_t version = transform().version();
  if (const Shape* kept = memo->Find(proxy(), version, ShapeMemo::Of(center, radius))) return *kept;
  Shape shape = MakeShape();
  memo->Keep(proxy(), version, ShapeMemo::Of(center, radius), shape);
  return shape;
}

Shape SphereCollider::MakeShape() const {
  const glm::mat4& m = transform().localToWorld();
  const float scale = std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  const glm::vec3 c(m * glm::vec4(center, 1.0f));
  return Shape::Capsule(c, c, std::abs(radius) * scale);
}

}  // namespace engine
