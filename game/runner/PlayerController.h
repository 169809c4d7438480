#pragma once
// The lane runner: runs forward along +z by itself once started, keeps to one of three
// lanes, jumps, slides, falls under its own gravity and crashes on obstacles and hurdles.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"

namespace engine {
class Animator;
class CharacterController;
}  // namespace engine

namespace game {

class GameController;

class PlayerController : public engine::Component {
  KESTREL_COMPONENT(PlayerController)
 public:
  /// Shown while on the ground, hidden while airborne.
  engine::ObjectRef landingfx;
  /// Shown while on the ground, hidden while airborne.
  engine::ObjectRef trail;
  /// Hidden at start and never shown.
  engine::ObjectRef splash;
  /// The stunned look after running into a hurdle.
  engine::ObjectRef stun;
  /// The last lane change ended in lane 0.
  bool goingLeftWay = false;
  bool jumping = false;
  /// Result of the latest ground test.
  bool isGrounded = false;
  engine::Ref<GameController> gameController;
  /// Contacts with obstacles and hurdles are ignored.
  bool GodMode = false;
  /// Sideways distance from the middle lane to each side lane.
  float LANE_DISTANCE = 1.0f;
  /// How far the facing turns toward the motion each frame: not at all.
  static constexpr float TURN_SPEED = 0.0f;
  engine::Ref<engine::Animator> anim;
  /// Input is read and the runner moves only while this is set.
  bool isRunning = false;
  /// 0 left, 1 middle, 2 right.
  int desiredLane = 1;
  /// Forward speed, units per second; also scales the sideways steering.
  float speed = 5.0f;
  /// The saved energy count as read at start; not used further.
  int totalEnergy = 0;

  void StartRunning();
  /// Stops the run and stands idle, as a pause holds it; StartRunning sets off again.
  void StandStill();
  void MoveLane(bool goingRight);
  /// Jumps when the latest ground test found ground.
  void Jump();
  /// The on-screen slide control: as the down key, a slide on the ground and a dive in the air.
  void Slide();
  void Crash();

  void OnStart() override;
  void OnUpdate() override;
  void OnControllerHit(const engine::ControllerHit& hit) override;

  float verticalSpeed() const { return verticalVelocity; }
  engine::CharacterController* characterController() const;

  static void Describe(engine::TypeBuilder<PlayerController>& t);
  static void DescribeState(engine::TypeBuilder<PlayerController>& t) {
    t.ReadOnly("jumpForce", &PlayerController::jumpForce)
        .ReadOnly("gravity", &PlayerController::gravity)
        .ReadOnly("verticalVelocity", &PlayerController::verticalVelocity);
  }

 private:
  void StartSliding();
  void StopSliding();
  bool IsGrounded();
  float TargetX() const;
  void SetGrounded(bool grounded);

  engine::Ref<engine::CharacterController> controller;
  float jumpForce = 6.3f;
  float gravity = 15.0f;
  float verticalVelocity = 0.0f;
};

}  // namespace game
