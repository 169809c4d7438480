/*
 * Steers the character by its own frame count, with no input or chance, so the course is set by
 * the step length and the scene. `OnStart` must find the controller first, as `OnUpdate` does
 * nothing without it.
 */
#include "bench/track/TrackRunner.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace kestrel::bench {
namespace {

constexpr float kLaneCycle[] = {0.0f, 1.0f, 0.0f, -1.0f};
constexpr int kLaneFrames = 90;
constexpr int kJumpFrames = 180;
constexpr float kForwardSpeed = 5.0f;
constexpr float kSteer = 10.0f;
constexpr float kMaxSideSpeed = 8.0f;
constexpr float kGravity = -20.0f;
constexpr float kJumpSpeed = 8.0f;

}  // namespace

void TrackRunner::OnStart() {
  controller_ = GetComponent<engine::CharacterController>();
}

void TrackRunner::OnUpdate() {
  if (!controller_) return;
  const float dt = runtime().time().deltaTime;
  ++frames;
  // Frame 90 turns to x 1, frame 180 back to 0, frame 270 to -1 and frame 360 to 0 again.
  if (frames % kLaneFrames == 0) lane_ = (lane_ + 1) % 4;
  const float x = transform().position().x;
  // Side speed shrinks with the distance left: a full lane away asks for 10 and is held to 8, and
  // within 0.8 units the runner eases in.
  velocity_.x = std::clamp(kSteer * (kLaneCycle[lane_] - x), -kMaxSideSpeed, kMaxSideSpeed);
  velocity_.z = kForwardSpeed;
  velocity_.y += kGravity * dt;
  // A jump that falls due in the air is skipped, not delayed; the next chance comes 180 frames
  // later.
  if (frames % kJumpFrames == 0 && controller_->isGrounded()) {
    velocity_.y = kJumpSpeed;
    ++jumps;
  }
  controller_->Move(velocity_ * dt);
  // Standing on the floor stops the fall, as a floor contact does.
  if (controller_->isGrounded() && velocity_.y < 0.0f) velocity_.y = 0.0f;
}

void TrackRunner::OnTriggerEnter(engine::Collider& other) {
  if (other.object().CompareTag("Obstacle")) ++obstacleHits;
}

}  // namespace kestrel::bench
