#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape CapsuleCollider::ComputeShape() const {
  const Transform& t = transform();
  const ShapeMemo::Inputs inputs{{center.x, center.y, center.z, radius, height, 0.0f}};
  if (made_.valid && made_.version == t.version() && made_.direction == direction &&
      made_.inputs.SameAs(inputs))
    return made_.shape;
  const glm::mat4& m = t.localToWorld();
  const int along = std::clamp(direction, 0, 2);
  const glm::vec3 axis(m[along]);
  const float axisScale = glm::length(axis);
  float across = 0.0f;
  for (int i = 0; i < 3; ++i)
    if (i != along) across = std::max(across, glm::length(glm::vec3(m[i])));
  const float r = std::abs(radius) * across;
  const float halfSegment = std::max(std::abs(height) * axisScale * 0.5f - r, 0.0f);
  const glm::vec3 c(m * glm::vec4(center, 1.0f));
  const glm::vec3 u = axisScale > 1e-12f ? axis / axisScale : glm::vec3(0.0f);
  made_.valid = true;
  made_.version = t.version();
  made_.inputs = inputs;
  made_.direction = direction;
  made_.shape = Shape::Capsule(c - u * halfSegment, c + u * halfSegment, r);
  return made_.shape;
}

}  // namespace engine
