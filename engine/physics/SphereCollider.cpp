#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape SphereCollider::ComputeShape() const {
  const Transform& t = transform();
  ShapeMemo* memo = shapeMemo();
  const ShapeMemo::Inputs inputs = ShapeMemo::Of(center, radius);
  if (memo)
    if (const Shape* kept = memo->Find(proxy(), t.version(), inputs)) return *kept;
  const glm::mat4& m = t.localToWorld();
  const float scale = std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  const glm::vec3 c(m * glm::vec4(center, 1.0f));
  const Shape shape = Shape::Capsule(c, c, std::abs(radius) * scale);
  if (memo) memo->Keep(proxy(), t.version(), inputs, shape);
  return shape;
}

}  // namespace engine
