#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <cstring>

namespace engine {
namespace {

/// A root object neither turned nor scaled, to the bit: its matrix is the identity moved to
/// its position, so the shape follows without one (a level's tiles and obstacles).
bool PlainRoot(const Object& object) {
  static constexpr glm::quat kUnturned(1.0f, 0.0f, 0.0f, 0.0f);
  static constexpr glm::vec3 kUnscaled(1.0f);
  const Transform& t = object.transform();
  return !object.parent() && std::memcmp(&t.localRotation(), &kUnturned, sizeof kUnturned) == 0 &&
         std::memcmp(&t.localScale(), &kUnscaled, sizeof kUnscaled) == 0;
}

}  // namespace

Shape BoxCollider::ComputeShape() const {
  return KeptShape(ShapeMemo::Of(center, size), [this] { return MakeShape(); });
}

Shape BoxCollider::MakeShape() const {
  if (PlainRoot(object())) {
    // The general path's sums with the identity's ones and zeros (products with a zero are
    // kept: they decide the sign of a zero and carry a NaN), so the same bits.
    const glm::vec3& p = transform().localPosition();
    const glm::vec3& c = center;
    Shape s;
    s.kind = Shape::Kind::Box;
    s.center =
        glm::vec3((c.x + 0.0f * c.y) + (0.0f * c.z + p.x), (0.0f * c.x + c.y) + (0.0f * c.z + p.y),
                  (0.0f * c.x + 0.0f * c.y) + (c.z + p.z));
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
