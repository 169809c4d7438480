/*
 * Fills in shapes of either kind and derives their world bounds and shifted copies.
 */
#include "engine/physics/Shape.h"

namespace engine {

Shape Shape::Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& half) {
  Shape s;
  s.kind = Kind::Box;
  s.center = center;
  s.axes = axes;
  // Compared exactly: the slightest turn makes the box count as turned.
  s.aligned = axes == glm::mat3(1.0f);
  s.half = half;
  return s;
}

Shape Shape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
  Shape s;
  s.kind = Kind::Capsule;
  s.PlaceSegment(a, b);
  s.radius = radius;
  return s;
}

Bounds Shape::Aabb() const {
  if (kind == Kind::Capsule) {
    const glm::vec3 r(radius);
    return {glm::min(a, b) - r, glm::max(a, b) + r};
  }
  // Half extents (1, 1, 1) turned 45 degrees about y give x 0.707 + 0.707, about 1.414.
  const glm::vec3 extent =
      glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
  return {center - extent, center + extent};
}

Shape Shape::Translated(const glm::vec3& offset) const {
  Shape s = *this;
  // Shifting both kinds' points saves a branch on kind.
  s.center += offset;
  s.a += offset;
  s.b += offset;
  return s;
}

}  // namespace engine
