#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape CapsuleCollider::ComputeShape() const {
  const Transform& t = transform();
  if (made_.valid && made_.version == t.version() && made_.center == center &&
      made_.radius == radius && made_.height == height && made_.direction == direction)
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
  made_ = {true,
           t.version(),
           center,
           radius,
           height,
           direction,
           Shape::Capsule(c - u * halfSegment, c + u * halfSegment, r)};
  return made_.shape;
}

}  // namespace engine
