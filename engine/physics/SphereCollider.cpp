#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

/// A root object neither turned nor scaled, to the bit: its matrix is the identity moved to
/// its position, so the shape follows without one (a level's coins).
bool PlainRoot(const Object& object) {
  static constexpr glm::quat kUnturned(1.0f, 0.0f, 0.0f, 0.0f);
  static constexpr glm::vec3 kUnscaled(1.0f);
  const Transform& t = object.transform();
  return !object.parent() && std::memcmp(&t.localRotation(), &kUnturned, sizeof kUnturned) == 0 &&
         std::memcmp(&t.localScale(), &kUnscaled, sizeof kUnscaled) == 0;
}

}  // namespace

Shape SphereCollider::ComputeShape() const {
  return KeptShape(ShapeMemo::Of(center, radius), [this] { return MakeShape(); });
}

Shape SphereCollider::MakeShape() const {
  if (PlainRoot(object())) {
    // The general path's sums with the identity's ones and zeros (products with a zero are
    // kept: they decide the sign of a zero and carry a NaN), so the same bits.
    const glm::vec3& p = transform().localPosition();
    const glm::vec3& k = center;
    const glm::vec3 c((k.x + 0.0f * k.y) + (0.0f * k.z + p.x),
                      (0.0f * k.x + k.y) + (0.0f * k.z + p.y),
                      (0.0f * k.x + 0.0f * k.y) + (k.z + p.z));
    return Shape::Capsule(c, c, std::abs(radius));
  }
  const glm::mat4& m = transform().localToWorld();
  const float scale = std::max(
      {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  const glm::vec3 c(m * glm::vec4(center, 1.0f));
  return Shape::Capsule(c, c, std::abs(radius) * scale);
}

}  // namespace engine
