/*
 * Each update turns the two axes into a ground-plane vector, rotates it to the heading from
 * ReferenceDirection and moves the object by speed and frame time. The Space and Return hooks run
 * whether or not the object moved.
 */
#include "game/runner/PlayerMove.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
}

void PlayerMove::OnUpdate() {
  const auto& input = runtime().input();
  const glm::vec3 axes(input.GetAxis("Horizontal"), 0.0f, input.GetAxis("Vertical"));
  if (glm::length(axes) > 0.0f) {
    const glm::vec3 reference = ReferenceDirection();
    // A zero reference means there is no heading, so the axes are ignored for this frame.
    if (glm::length(reference) > 0.001f) {
      // Not normalised: a full diagonal moves faster than a straight push.
      const glm::vec3 motion = engine::Transform::LookRotation(reference, kUp) * axes;
      if (glm::length(motion) > 0.001f) {
        // At speed 5 a straight push covers 5 units per second, a full diagonal of (1, 0, 1) about
        // 7.07.
        transform().Translate(motion * (speed * runtime().time().deltaTime));
        if (rotatePlayer)
          transform().SetRotation(engine::Transform::LookRotation(glm::normalize(motion), kUp));
      }
    }
  }
  if (input.GetKeyDown(engine::Key::Space) && !spaceAction.empty()) spaceAction.Invoke();
  if (input.GetKeyDown(engine::Key::Return) && !enterAction.empty()) enterAction.Invoke();
}

glm::vec3 PlayerMove::ReferenceDirection() const {
  glm::vec3 reference(0.0f, 0.0f, 1.0f);
  if (!worldDirection) {
    const engine::Camera* camera = engine::Camera::main(runtime());
    // Without a camera there is no view to move relative to.
    if (!camera) return glm::vec3(0.0f);
    reference = transform().position() - camera->transform().position();
  }
  // Dropping the height keeps the motion level; a camera straight overhead leaves a zero vector,
  // which is returned as zero instead of being divided by its length.
  reference.y = 0.0f;
  const float length = glm::length(reference);
  return length > 0.0f ? reference / length : glm::vec3(0.0f);
}

}  // namespace game
