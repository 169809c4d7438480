#include "bench/track/TrackSpinner.h"

#include <cmath>
#include <cstring>
#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/StepEach.h"

namespace kestrel::bench {

void TrackSpinner::MakeTurn(float degrees) {
  const float half = glm::radians(degrees) * 0.5f;
  const float c = std::cos(half);
  const float s = std::sin(half);
  cosines_ = Lanes{c, c, c, c};
  sines_ = Lanes{-s, s, s, -s};
  turnFor_ = degrees;
}

// Inline into both callers: the run's loop is where fifty of these are stepped.
[[gnu::always_inline]] inline void TrackSpinner::Turn() {
  // One comparison on the common path: the turn kept is for these degrees.
  const float degrees = speed * time_->deltaTime;
  if (degrees != turnFor_) {
    if (degrees == 0.0f) return;
    MakeTurn(degrees);
  }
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

void TrackSpinner::OnStart() {
  // Fifty of these run every frame: the transform and the clock are found once.
  time_ = &runtime().time();
  transform_ = &transform();
}

void TrackSpinner::OnUpdate() {
  Turn();
}

void TrackSpinner::UpdateRun(engine::Component* const* first, engine::Component* const* last,
                             uint32_t frame) {
  engine::StepEach<TrackSpinner, &TrackSpinner::Turn>(first, last, frame);
}

}  // namespace kestrel::bench
