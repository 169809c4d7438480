#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

Shape BoxCollider::ComputeShape() const {
  return KeptShape(ShapeMemo::Of(center, size), [this] { return MakeShape(); });
}

Shape BoxCollider::MakeShape() const {
  if (OnPlainRoot()) {
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center = PlainRootPoint(center);
    s.axes = glm::mat3(1.0f);
    s.aligned = true;
    // std::abs, as below: glm::abs keeps the sign of a negative zero.
    s.half = glm::vec3(std::abs(size.x), std::abs(size.y), std::abs(size.z)) * 0.5f;
    return s;
  }
  const glm::mat4& m = transform().localToWorld();
  glm::mat3 axes(1.0f);
  glm::vec3 half(0.0f);
  for (int i = 0; i < 3; ++i) {
    const glm::vec3 column(m[i]);
    const float length = glm::length(column);
    // A zero scale flattens the box along that axis; keep a valid axis for the queries.
    if (length > 1e-12f) axes[i] = column / length;
    half[i] = std::abs(size[i]) * 0.5f * length;
  }
  return Shape::Box(glm::vec3(m * glm::vec4(center, 1.0f)), axes, half);
}

}  // namespace engine
