/*
 * Moves the camera part of the way to its spot on each late update, then turns it toward the
 * target's position.
 */
#include "bench/track/TrackCamera.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace kestrel::bench {

void TrackCamera::OnLateUpdate() {
  const engine::Object* followed = target.get();
  if (!followed) return;
  const float dt = runtime().time().deltaTime;
  const glm::vec3 aim = followed->transform().position();
  const glm::vec3 p = transform().position();
  // The clamp keeps a long frame from overshooting; at smoothing 5 and 1/60 s the share is about
  // 0.083.
  transform().SetPosition(glm::mix(p, aim + offset, std::clamp(smoothing * dt, 0.0f, 1.0f)));
  transform().LookAt(aim);
}

}  // namespace kestrel::bench
