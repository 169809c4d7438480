#include "bench/track/TrackSpinner.h"

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>

#include "engine/core/Runtime.h"

namespace kestrel::bench {

void TrackSpinner::MakeTurn(float degrees) {
  const float half = glm::radians(degrees) * 0.5f;
  const float c = std::cos(half);
  const float s = std::sin(half);
  cosines_ = Lanes{c, c, c, c};
  sines_ = Lanes{-s, s, s, -s};
  turnFor_ = degrees;
}

void TrackSpinner::OnUpdate() {
  // Fifty of these run every frame: the transform and the clock are found once.
  if (!time_) {
    time_ = &runtime().time();
    transform_ = &transform();
  }
  const float degrees = speed * time_->deltaTime;
  if (degrees == 0.0f) return;
  if (degrees != turnFor_) MakeTurn(degrees);
  // q times the turn (c, 0, s, 0) about the object's own up axis, all four lanes at once:
  // in glm's order (x, y, z, w) that is q c + (z, w, x, y) (-s, s, s, -s).
  engine::Transform& t = *transform_;
  Lanes q;
  std::memcpy(&q, &t.localRotation(), sizeof q);
  const Lanes r = q * cosines_ + __builtin_shufflevector(q, q, 2, 3, 0, 1) * sines_;
  glm::quat turned;
  std::memcpy(&turned, &r, sizeof r);
  t.SetLocalRotation(turned);
}

}  // namespace kestrel::bench
