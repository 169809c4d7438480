#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

Shape BoxCollider::ComputeShape() const {
  const Transform& t = transform();
  ShapeMemo* memo = shapeMemo();
  const ShapeMemo::Inputs inputs = ShapeMemo::Of(center, size);
  if (memo)
    if (const Shape* kept = memo->Find(proxy(), t.version(), inputs)) return *kept;
  const glm::mat4& m = t.localToWorld();
  glm::mat3 axes(1.0f);
  glm::vec3 half(0.0f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(m[i]);
    const float length = glm::length(column);
    // A zero scale flattens the box along that axis; keep a valid axis for the queries.
    if (length > 1e-12f) axes[i] = column / length;
    half[i] = std::abs(size[i]) * 0.5f * length;
  }
  const Shape shape = Shape::Box(glm::vec3(m * glm::vec4(center, 1.0f)), axes, half);
  if (memo) memo->Keep(proxy(), t.version(), inputs, shape);
  return shape;
}

}  // namespace engine
