#pragma once
// An upright capsule moved by code: collides with solid colliders and slides along them.
//
// Move(motion) moves the object at once; for every solid collider touched during the
// move, each active component of the object gets OnControllerHit, once per collider,
// before Move returns. A changed height, radius or centre takes effect at the next move.
// A height below twice the radius makes the capsule a sphere of that height. The capsule
// is itself a solid collider for everything else (rays, other controllers, triggers).
// Moves while game time is held (frame time 0) move nothing and report nothing.
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/physics/CharacterMotion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"
#include "engine/physics/Physics.h"

namespace engine {

class CharacterController : public Collider {
  KESTREL_COMPONENT(CharacterController)
 public:
  /// Total height of the capsule, radius included (units).
  float height = 2.0f;
  float radius = 0.5f;
  /// Kept for scene data; surfaces are met at a fixed hair's breadth.
  float skinWidth = 0.08f;
  /// Ledges up to this height above the capsule's bottom are stepped onto (units).
  float stepOffset = 0.3f;
  /// Steepest walkable ground, degrees; steeper surfaces act as walls.
  float slopeLimit = 45.0f;
  /// Layers whose colliders block this controller.
  uint32_t collisionMask = Physics::kAllLayers;

  /// Moves by `motion` (world units), colliding and sliding.
  CollisionFlags Move(const glm::vec3& motion);
  /// The last move ended touching something below.
  bool isGrounded() const { return grounded_; }
  /// Actual displacement of the last move ÷ its frame time (zero when that was 0).
  glm::vec3 velocity() const { return velocity_; }
  /// What the last move touched.
  CollisionFlags collisionFlags() const { return flags_; }

  static void Describe(TypeBuilder<CharacterController>& t) {
    t.Field("center", &CharacterController::center)
        .Field("height", &CharacterController::height)
        .Field("radius", &CharacterController::radius)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("collisionMask", &CharacterController::collisionMask);
  }

 protected:
  Shape ComputeShape() const override;
  bool isCharacter() const override { return true; }
  void OnJoining() override;
  void OnTransformChanged() override;
  glm::vec3 travelSinceStep() const override { return WorldCenter() - stepFrom_; }
  void OnStepped() override { stepFrom_ = WorldCenter(); }

 private:
  /// Takes over changed height, radius and centre; true when they changed.
  bool ApplyShape();
  /// Some component of the object takes contacts (OnControllerHit).
  bool HasContactListener();
  /// The capsule where the transform puts it now, with its world centre and size. Asked for
  /// several times a frame (the move, the broad phase, trigger looks): made again only when
  /// the transform or the applied shape has changed since.
  struct Placed {
    bool valid = false;
    uint32_t version = 0;  ///< of the transform
    /// Made on a root object with this local scale (its bits): while both hold, the size
    /// stands and only the centre moves.
    bool rootMade = false;
    glm::vec3 rootScale{0.0f};
    glm::vec3 center{0.0f};
    float halfSegment = 0.0f;
    float radius = 0.0f;
    Shape shape;
  };
  const Placed& placed() const {
    if (placed_.valid && placed_.version == object().transform().version()) return placed_;
    return PlaceAgain();
  }
  /// Makes placed_ again for the transform as it is now.
  const Placed& PlaceAgain() const;
  glm::vec3 WorldCenter() const { return placed().center; }
  struct Scratch;
  /// The solid colliders a move from `origin` by `motion` could meet, near the origin.
  void GatherObstacles(const glm::vec3& origin, const glm::vec3& motion, float halfSegment, float r,
                       Scratch& scratch);
  /// A move blocked while standing tries going over the obstacle (up to stepOffset high).
  void TryStepUp(const CharacterMotion& solver, const glm::vec3& start, const glm::vec3& motion,
                 glm::vec3& p, CollisionFlags& flags,
                 std::vector<CharacterMotion::Contact>& contacts) const;
  /// Tells the object's components of the solid colliders touched.
  void ReportContacts(const std::vector<CharacterMotion::Contact>& contacts,
                      const glm::vec3& origin, const glm::vec3& motion);

  float appliedHeight_ = 2.0f;
  float appliedRadius_ = 0.5f;
  glm::vec3 appliedCenter_{0.0f};
  bool centerZero_ = true;  ///< appliedCenter_ is zero: a root's centre is its position
  bool grounded_ = false;
  bool moving_ = false;
  glm::vec3 velocity_{0.0f};
  CollisionFlags flags_ = CollisionFlags::None;
  glm::vec3 stepFrom_{0.0f};  ///< capsule centre at the last physics step (or teleport)
  float cosSlopeFor_ = std::numeric_limits<float>::quiet_NaN();  ///< the limit cosSlope_ is for
  float cosSlope_ = 0.0f;
  /// HasContactListener's answer, for the object's components when they were this many.
  size_t listenerCountedAt_ = std::numeric_limits<size_t>::max();
  bool hasListener_ = false;
  mutable Placed placed_;

  /// Buffers kept from move to move (a move runs every frame); a move made from a contact
  /// handler, while the outer one holds them, starts with fresh ones.
  struct Scratch {
    std::vector<Collider*> near;
    std::vector<CharacterMotion::Obstacle> obstacles;
    std::vector<CharacterMotion::Contact> contacts;
  };
  Scratch scratch_;
  bool scratchHeld_ = false;  ///< a move is using scratch_
};

}  // namespace engine
