#include "game/runner/CaneraFollow.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace game {

namespace {

// Interpolates two positions as vectors from the origin: direction along the
// arc between them, length linearly.
glm::vec3 SlerpVectors(const glm::vec3& from, const glm::vec3& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float fromLength = glm::length(from);
  const float toLength = glm::length(to);
  constexpr float kTiny = 1e-6f;
  if (fromLength < kTiny || toLength < kTiny) return glm::mix(from, to, t);

  const glm::vec3 a = from / fromLength;
  const glm::vec3 b = to / toLength;
  const float cosine = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  const float angle = std::acos(cosine);
  const float length = fromLength + (toLength - fromLength) * t;
  if (angle < 1e-5f) return glm::normalize(glm::mix(a, b, t)) * length;

  glm::vec3 direction;
  if (glm::pi<float>() - angle < 1e-5f) {
    // Opposite directions: any great circle will do; take one through a fixed
    // axis.
    glm::vec3 axis = glm::cross(a, glm::vec3(0, 1, 0));
    if (glm::length(axis) < 1e-3f) axis = glm::cross(a, glm::vec3(1, 0, 0));
    axis = glm::normalize(axis);
    const float turn = angle * t;
    direction = a * std::cos(turn) + glm::cross(axis, a) * std::sin(turn);
  } else {
    const float s = std::sin(angle);
    direction = a * (std::sin((1.0f - t) * angle) / s) + b * (std::sin(t * angle) / s);
  }
  return direction * length;
}

}  // namespace

void CaneraFollow::OnStart() {
  // A camera the scene gave no runner stays where it stands.
  const engine::Object* followed = player.get();
  if (!followed) return;
  offset = transform().position() - followed->transform().position();
}

void CaneraFollow::OnLateUpdate() {
  const engine::Object* followed = player.get();
  if (!followed) return;
  const glm::vec3 follow = followed->transform().position() + offset;
  // Only the distance along the track follows the runner; lane and jumps leave
  // the view steady.
  const glm::vec3 target(0.0f, 4.0f, follow.z);
  transform().SetPosition(SlerpVectors(transform().position(), target, SmoothFactor));
}

}  // namespace game
