#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Object.h"

namespace engine {

Shape CapsuleCollider::ComputeShape() const {
  const Transform& t = transform();
  const ShapeMemo::Inputs inputs{{center.x, center.y, center.z, radius, height, 0.0f}};
  if (made_.valid && made_.version == t.version() && made_.direction == direction &&
      made_.inputs.SameAs(inputs))
    return made_.shape;
  // Bit for bit, not by value: a kept frame is used only for exactly the numbers it came from.
  auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  const bool root = !object().parent();
  glm::mat4& m = made_.frame;
  if (root && made_.frameValid && made_.direction == direction && made_.inputs.SameAs(inputs) &&
      same(made_.rotation, t.localRotation()) && same(made_.scale, t.localScale())) {
    m[3] = glm::vec4(t.localPosition(), 1.0f);  // a root's matrix: the kept columns, its position
  } else {
    m = t.localToWorld();
    const int along = std::clamp(direction, 0, 2);
    const glm::vec3 axis(m[along]);
    const float axisScale = glm::length(axis);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
      if (i != along) across = std::max(across, glm::length(glm::vec3(m[i])));
    made_.radius = std::abs(radius) * across;
    made_.halfSegment = std::max(std::abs(height) * axisScale * 0.5f - made_.radius, 0.0f);
    made_.unit = axisScale > 1e-12f ? axis / axisScale : glm::vec3(0.0f);
    made_.frameValid = root;
    made_.rotation = t.localRotation();
    made_.scale = t.localScale();
    made_.turnedXY = m[0] * center.x + m[1] * center.y;
    made_.turnedZ = m[2] * center.z;
  }
  // m * vec4(center, 1) in the product's own order: (m0 x + m1 y) + (m2 z + m3 1).
  const glm::vec3 c(made_.turnedXY + (made_.turnedZ + m[3] * 1.0f));
  const glm::vec3 half = made_.unit * made_.halfSegment;
  made_.valid = true;
  made_.version = t.version();
  made_.inputs = inputs;
  made_.direction = direction;
  // As Shape::Capsule gives it, in place: the kept shape was only ever made that way, so its
  // other fields hold their defaults already.
  Shape& shape = made_.shape;
  shape.kind = Shape::Kind::Capsule;
  shape.PlaceSegment(c - half, c + half);
  shape.radius = made_.radius;
  return shape;
}

}  // namespace engine
