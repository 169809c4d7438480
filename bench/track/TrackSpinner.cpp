#include "bench/track/TrackSpinner.h"

#include <cmath>
#include <glm/glm.hpp>

#include "engine/core/Runtime.h"

namespace kestrel::bench {

void TrackSpinner::OnUpdate() {
  // Fifty of these run every frame: the transform and the clock are found once.
  if (!time_) {
    time_ = &runtime().time();
    transform_ = &transform();
  }
  const float degrees = speed * time_->deltaTime;
  if (degrees == 0.0f) return;
  if (degrees != turnFor_) {
    const float half = glm::radians(degrees) * 0.5f;
    turn_ = {std::cos(half), std::sin(half)};
    turnFor_ = degrees;
  }
  // q times the turn (c, 0, s, 0) about the object's own up axis.
  engine::Transform& t = *transform_;
  const glm::quat q = t.localRotation();
  const float c = turn_.x;
  const float s = turn_.y;
  t.SetLocalRotation(
      glm::quat(q.w * c - q.y * s, q.x * c - q.z * s, q.y * c + q.w * s, q.z * c + q.x * s));
}

}  // namespace kestrel::bench
