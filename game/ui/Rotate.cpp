#include "game/ui/Rotate.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"

namespace game {
namespace {

/// Cosine and sine of a half turn of `radians`: short series for the small steps of frames.
glm::vec2 HalfTurn(float radians) {
  const float h = radians * 0.5f;
  if (std::abs(h) > 0.5f) return {std::cos(h), std::sin(h)};
  const float h2 = h * h;
  const float c = 1.0f - h2 / 2.0f * (1.0f - h2 / 12.0f * (1.0f - h2 / 30.0f));
  const float s = h * (1.0f - h2 / 6.0f * (1.0f - h2 / 20.0f * (1.0f - h2 / 42.0f)));
  return {c, s};
}

}  // namespace

void Rotate::OnStart() {
  const glm::vec3 angle = transform().eulerAngles();
  tilt_ = engine::Transform::QuatFromEuler(glm::vec3(angle.x, 0.0f, angle.z));
  const float half = glm::radians(angle.y) * 0.5f;
  heading_ = {std::cos(half), std::sin(half)};
}

void Rotate::OnUpdate() {
  const float dt = runtime().time().deltaTime;
  if (dt != stepFor_) {
    step_ = HalfTurn(glm::radians(dt * kDegreesPerSecond));
    stepFor_ = dt;
  }
  heading_ = {heading_.x * step_.x - heading_.y * step_.y,
              heading_.x * step_.y + heading_.y * step_.x};
  // Rounding would slowly change the length; only a real drift is corrected.
  const float length2 = glm::dot(heading_, heading_);
  if (std::abs(length2 - 1.0f) > 4.0f * std::numeric_limits<float>::epsilon())
    heading_ /= std::sqrt(length2);
  // The heading (c, 0, s, 0) times the tilt: a turn about the world's vertical axis.
  const float c = heading_.x;
  const float s = heading_.y;
  const glm::quat& q = tilt_;
  transform().SetRotation(
      glm::quat(c * q.w - s * q.y, c * q.x + s * q.z, c * q.y + s * q.w, c * q.z - s * q.x));
}

}  // namespace game
