/*
 * Drives the runner frame by frame: OnUpdate reads keys and swipes, moves the character controller
 * toward the x that TargetX gives, then tests the ground and uses the result for jumps, slides,
 * gravity and effects. Jumps and dives just set verticalVelocity, which the next Move carries out.
 * Slides shrink the capsule and restore it through a deferred StopSliding. A hit on an obstacle or
 * hurdle leads to Crash, which clears isRunning and so ends OnUpdate's work. OnStart must run
 * first, as it finds the animator and controller that the rest relies on.
 */
#include "game/runner/PlayerController.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/Physics.h"
#include "game/play/GameController.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/SavedKeys.h"
#include "game/runner/MobileInput.h"
#include "game/runner/SoundFx.h"

namespace game {

namespace {
constexpr float kSlideSeconds = 1.0f;
// The ground ray starts this far above the controller's bottom and is this long, so it
// finds ground up to 0.1 below the bottom.
constexpr float kGroundRayLift = 0.2f;
constexpr float kGroundRayLength = 0.3f;
}  // namespace

engine::CharacterController* PlayerController::characterController() const {
  return controller.get();
}

void PlayerController::OnStart() {
  totalEnergy = SavedKeys::totalEnergy.Read(runtime().prefs());
  ObjectSwitch::Hide(landingfx);
  ObjectSwitch::Hide(splash);
  gameController = runtime().FindComponent<GameController>();
  anim = GetComponent<engine::Animator>();
  controller = GetComponent<engine::CharacterController>();
  ObjectSwitch::Hide(stun);
}

void PlayerController::OnUpdate() {
  // While stopped, gravity and the ground test are skipped too, so isGrounded and verticalVelocity
  // keep their last values.
  if (!isRunning) return;
  const engine::InputState& input = runtime().input();
  if (input.GetKeyDown(engine::Key::Left)) MoveLane(false);
  if (input.GetKeyDown(engine::Key::Right)) MoveLane(true);
  // Jump relies on the previous frame's ground test, since this frame's comes after the move. A
  // swipe jump therefore rises in this frame's Move, while the up key below takes effect in the
  // next one.
  if (MobileInput* swipes = MobileInput::Instance.get(); swipes && swipes->SwipeUp()) Jump();

  const float dt = runtime().time().deltaTime;
  if (controller) {
    const glm::vec3 at = transform().position();
    const float gap = TargetX() - at.x;
    // Steering is proportional to the gap: at speed 5 the factor is 15 per second, so a gap of 1
    // closes by 0.3 in a 0.02 s frame and the approach slows near the lane.
    const glm::vec3 move{gap * speed * 3.0f, verticalVelocity, speed};
    glm::vec3 step = move * dt;
    // At long frames the steering would pass the lane and swing wider every frame.
    if (std::abs(step.x) > std::abs(gap)) step.x = gap;
    controller->Move(step);

    // Facing eases toward the ground-plane motion by TURN_SPEED, always upright.
    glm::vec3 flat = controller->velocity();
    // Zero velocity gives no direction to face, so the rotation is left alone.
    if (flat != glm::vec3(0.0f)) {
      flat.y = 0.0f;
      const glm::vec3 facing = glm::mix(transform().forward(), flat, TURN_SPEED);
      if (glm::length(facing) > 0.0f)
        transform().SetRotation(engine::Transform::LookRotation(facing));
    }
  }

  // Tested after the move, so the answer fits the new position.
  SetGrounded(IsGrounded());
  if (isGrounded) {
    ObjectSwitch::Show(landingfx);
    ObjectSwitch::Show(trail);
    if (input.GetKeyDown(engine::Key::Up)) {
      jumping = true;
      if (anim) anim->SetTrigger("Jump");
      // A speed of 6.3 against gravity 15 peaks after 0.42 s, about 1.3 units up.
      verticalVelocity = jumpForce;
    } else if (input.GetKeyDown(engine::Key::Down)) {
      StartSliding();
      Invoke("StopSliding", kSlideSeconds);
    }
  } else {
    // Gravity builds up in the air; on the ground the speed is left as it is until a jump replaces
    // it.
    verticalVelocity -= gravity * dt;
    ObjectSwitch::Hide(trail);
    ObjectSwitch::Hide(landingfx);
    if (input.GetKeyDown(engine::Key::Down)) verticalVelocity = -jumpForce;
  }
}

// Lanes are centred on x = 0: with LANE_DISTANCE 1, lanes 0, 1 and 2 lie at -1, 0 and 1. Once the
// level is marked dead the target is the middle, whatever the lane.
float PlayerController::TargetX() const {
  const GameController* controllerOfLevel = GameController::Instance.get();
  if (controllerOfLevel && controllerOfLevel->IsDead) return 0.0f;
  if (desiredLane == 0) return -LANE_DISTANCE;
  if (desiredLane == 2) return LANE_DISTANCE;
  return 0.0f;
}

void PlayerController::SetGrounded(bool grounded) {
  isGrounded = grounded;
  if (anim) anim->SetBool("Grounded", grounded);
}

void PlayerController::StartRunning() {
  isRunning = true;
  if (anim) {
    anim->SetTrigger("StartRunning");
    anim->SetBool("Idle", false);
  }
}

void PlayerController::StandStill() {
  isRunning = false;
  if (anim) {
    anim->SetBool("Idle", true);
    // Withdraws a start trigger that the animator may not have consumed yet, which could otherwise
    // set off the run animation while standing.
    anim->ResetTrigger("StartRunning");
  }
}

void PlayerController::MoveLane(bool goingRight) {
  desiredLane += goingRight ? 1 : -1;
  // Moving past an outer lane is absorbed: right from lane 2 gives 3, then 2 again.
  if (desiredLane < 0) desiredLane = 0;
  if (desiredLane > 2) desiredLane = 2;
  goingLeftWay = desiredLane == 0;
}

void PlayerController::Jump() {
  if (!isGrounded) return;
  jumping = true;
  if (anim) anim->SetTrigger("Jump");
  verticalVelocity = jumpForce;
}

void PlayerController::Slide() {
  // Slide can be called from outside OnUpdate, so it needs its own check that the run is on.
  if (!isRunning) return;
  if (!isGrounded) {
    verticalVelocity = -jumpForce;
    return;
  }
  StartSliding();
  Invoke("StopSliding", kSlideSeconds);
}

bool PlayerController::IsGrounded() {
  // Without a controller the runner counts as airborne.
  if (!controller) return false;
  const engine::Bounds box = controller->bounds();
  const glm::vec3 centre = box.center();
  const glm::vec3 origin{centre.x, centre.y - box.extents().y + kGroundRayLift, centre.z};
  // The ray starts inside the runner's capsule, which a ray never hits, unless two slides have
  // shrunk it below the ray's start: so the ray is told to skip it.
  return engine::Physics::Raycast(runtime(), origin, glm::vec3(0.0f, -1.0f, 0.0f), kGroundRayLength,
                                  nullptr, engine::Physics::kDefaultRaycastLayers,
                                  controller.get());
}

void PlayerController::StartSliding() {
  if (anim) anim->SetBool("Sliding", true);
  if (!controller) return;
  // The change is relative, so overlapping slides stack: a height of 1.8 becomes 0.6, then 0.2,
  // and it takes two StopSliding calls to get back to 1.8.
  controller->height = controller->height / 3.0f;
  controller->center = {controller->center.x, controller->center.y * 0.5f, controller->center.z};
}

void PlayerController::StopSliding() {
  if (anim) anim->SetBool("Sliding", false);
  if (!controller) return;
  // These factors must stay the inverse of those in StartSliding, or each slide would leave the
  // capsule a different size.
  controller->height = controller->height * 3.0f;
  controller->center = {controller->center.x, controller->center.y * 2.0f, controller->center.z};
}

void PlayerController::OnControllerHit(const engine::ControllerHit& hit) {
  // Contacts with other tags, such as plain ground, fall through both tests below and do nothing.
  if (GodMode || !hit.object) return;
  if (hit.object->CompareTag("Obstacle")) {
    Crash();
    SoundFx::PlaySound("hit");
  } else if (hit.object->CompareTag("Hurdle")) {
    Crash();
    SoundFx::PlaySound("hit");
    ObjectSwitch::Show(stun);
  }
}

void PlayerController::Crash() {
  if (anim) anim->SetTrigger("Death");
  isRunning = false;
  // The flag is set before OnDeath is called, so code run from there already finds IsDead true
  // when both references name the same controller.
  if (GameController* level = GameController::Instance.get()) level->IsDead = true;
  if (GameController* level = gameController.get()) {
    if (level->audioSource) level->audioSource->Pause();
    level->OnDeath();
  }
  // With isRunning cleared, OnUpdate no longer refreshes these, so they are reset here; otherwise
  // a later run would begin with the old vertical speed.
  isGrounded = false;
  verticalVelocity = 0.0f;
  if (anim) anim->SetBool("Grounded", false);
}

void PlayerController::Describe(engine::TypeBuilder<PlayerController>& t) {
  t.Field("landingfx", &PlayerController::landingfx)
      .Field("trail", &PlayerController::trail)
      .Field("splash", &PlayerController::splash)
      .Field("stun", &PlayerController::stun)
      .Field("goingLeftWay", &PlayerController::goingLeftWay)
      .Field("jumping", &PlayerController::jumping)
      .Field("isGrounded", &PlayerController::isGrounded)
      .Field("gameController", &PlayerController::gameController)
      .Field("GodMode", &PlayerController::GodMode)
      .Field("LANE_DISTANCE", &PlayerController::LANE_DISTANCE)
      .Field("anim", &PlayerController::anim)
      .Field("isRunning", &PlayerController::isRunning)
      .Field("desiredLane", &PlayerController::desiredLane)
      .Field("speed", &PlayerController::speed)
      .Field("totalEnergy", &PlayerController::totalEnergy);
  // StopSliding has to stay registered under this name, because the deferred calls that end a
  // slide use it.
  t.Method("StartRunning", &PlayerController::StartRunning)
      .Method("MoveLane", &PlayerController::MoveLane)
      .Method("Jump", &PlayerController::Jump)
      .Method("Slide", &PlayerController::Slide)
      .Method("Crash", &PlayerController::Crash)
      .Method("StopSliding", &PlayerController::StopSliding);
}

}  // namespace game
