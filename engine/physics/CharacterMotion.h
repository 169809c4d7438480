#pragma once
// Collide-and-slide of an upright capsule among solid shapes.
//
// The capsule is swept along a motion by conservative advancement: the gap to a convex
// shape is convex along a straight move, so a Newton step on it never passes the first
// touch. At a touch the capsule stops a hair (kGap) short of the surface and the rest of
// the motion slides along it. Positions are relative to the capsule's starting centre, so
// precision does not depend on how far along the track the move happens.
#include <glm/glm.hpp>
#include <vector>

#include "engine/physics/CollisionFlags.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

class Collider;

class CharacterMotion {
 public:
  /// How far the capsule rests from what it touches.
  static constexpr float kGap = 1e-4f;
  static constexpr int kSlides = 6;

  struct Obstacle {
    Collider* collider = nullptr;
    Shape shape;  ///< relative to the capsule's starting centre
    /// The capsule's separation from it at the start (filled in by the constructor, its
    /// surface left as the normal): the push-out, the ground test and the first sweep all
    /// begin there.
    Separation atStart;
    /// An unturned box (filled in by the constructor): its gap has an inline closed form.
    bool unturnedBox = false;
  };
  struct Contact {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
  };

  /// `cosSlopeLimit`: CosSlopeLimit of the steepest walkable slope.
  CharacterMotion(std::vector<Obstacle>& obstacles, float halfSegment, float radius,
                  float cosSlopeLimit);
  static float CosSlopeLimit(float degrees);

  /// Pushes the capsule at `p` out of anything it overlaps or touches.
  void Depenetrate(glm::vec3& p) const {
    if (!(startsClear_ && p == glm::vec3(0.0f))) PushOut(p);
  }
  /// Moves `p` by `motion`, sliding along what it meets (at most `slides` times; 1 stops
  /// at the first touch). Each collider touched is added to `contacts` once.
  CollisionFlags Slide(glm::vec3& p, const glm::vec3& motion, std::vector<Contact>& contacts,
                       int slides = kSlides) const;
  /// True when the capsule at `p` touches something below it; `surface` gets the most
  /// upward-facing such surface (see Separation::surface).
  bool Grounded(const glm::vec3& p, glm::vec3* surface = nullptr) const {
    if (!surface && resting_ && p == restingAt_) return true;
    return !surface && p == glm::vec3(0.0f) ? groundedAtStart_ : GroundedAt(p, surface);
  }
  /// A surface with this normal can be stood and walked on.
  bool Walkable(const glm::vec3& normal) const { return normal.y >= cosSlopeLimit_ - 1e-4f; }

 private:
  struct Hit {
    float t = 0.0f;
    const Obstacle* obstacle = nullptr;
    Separation separation;
  };
  Separation To(const glm::vec3& p, const Shape& shape, bool surface = false) const;
  /// To(p, o.shape), the same to the bit.
  Separation Gap(const glm::vec3& p, const Obstacle& o) const {
    return o.unturnedBox ? ShapeGeometry::UprightCapsuleToBox(p, halfSegment_, radius_, o.shape)
                         : To(p, o.shape);
  }
  /// Gap(p, o), from what is known at the start when p is there.
  Separation At(const glm::vec3& p, const Obstacle& o) const {
    return p == glm::vec3(0.0f) ? o.atStart : Gap(p, o);
  }
  /// `settled`: an obstacle known not to be touched along this motion (or null).
  bool Sweep(const glm::vec3& p, const glm::vec3& motion, const Obstacle* settled, Hit& hit) const;
  void PushOut(glm::vec3& p) const;
  bool GroundedAt(const glm::vec3& p, glm::vec3* surface) const;

  const std::vector<Obstacle>& obstacles_;
  float halfSegment_;
  float radius_;
  float cosSlopeLimit_;
  /// What the start point is known to give (made once, asked for by every move).
  bool startsClear_ = true;  ///< no obstacle within a touch of it
  bool groundedAtStart_ = false;
  /// The last slide ended at restingAt_ over the top face it was last stopped on, met square:
  /// that box grounds the capsule there (null when not known).
  mutable const Obstacle* resting_ = nullptr;
  mutable glm::vec3 restingAt_{0.0f};
};

}  // namespace engine
