#include "engine/physics/CharacterMotion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A touch is found a little inside the resting gap, so a capsule resting at kGap and
// moving along a surface (or over the seam of two flush tiles) never counts as touching.
constexpr float kHit = CharacterMotion::kGap * 0.5f;
// Each step aims a little inside the touch: rounding leaves a step aimed at kHit itself a hair
// short of it, and the next steps only creep closer. The gap still cannot pass zero.
constexpr float kAim = kHit * 0.9f;
// Normals flatter than this face sideways (walls); steeper up or down: ground or ceiling.
constexpr float kSideLimit = 0.05f;
constexpr int kSteps = 24;
// A move that closes less than this on a touching surface is moving along it.
constexpr float kMinApproach = 1e-6f;

/// The capsule so separated stands on what it is separated from.
bool GroundedBy(const Separation& s) {
  return !(s.distance > 2.0f * CharacterMotion::kGap || s.normal.y <= kSideLimit);
}

/// A unit axis exactly: one component of length one, the other two zero.
bool IsAxis(const glm::vec3& n) {
  const float x = std::abs(n.x), y = std::abs(n.y), z = std::abs(n.z);
  return x + z == 0.0f ? y == 1.0f : y == 0.0f && (x == 1.0f ? z == 0.0f : x == 0.0f && z == 1.0f);
}

/// The capsule was stopped a gap off an unturned box's face, met square (its way out a unit
/// axis, the box's own), and what is left of the motion was made to leave that face or run
/// along it: along that axis the rest of the motion is then zero or away, exactly (the slide
/// takes the face's whole component out, and a crease with another face has none of it).
/// Put back along that axis only, the capsule keeps its other coordinates, so the next sweep
/// would find the same way out and nothing closing on it: that box cannot be touched there.
bool SquareOnFace(const CharacterMotion::Obstacle& o, const Separation& at,
                  const glm::vec3& plane) {
  return o.unturnedBox && at.distance > 0.0f && plane == at.normal && IsAxis(at.normal);
}

/// After SquareOnFace(o, at, ...) held for the stop at `stop`: `p` is as high and over the
/// same top face (the tests the gap itself makes), and that face is a top.
bool OverTop(const CharacterMotion::Obstacle& o, const Separation& at, const glm::vec3& stop,
             const glm::vec3& p) {
  const Shape& box = o.shape;
  return at.normal.y == 1.0f && p.y == stop.y &&
         std::abs(p.x - box.center.x) - box.half.x <= 0.0f &&
         std::abs(p.z - box.center.z) - box.half.z <= 0.0f;
}

}  // namespace

float CharacterMotion::CosSlopeLimit(float degrees) {
  return std::cos(glm::radians(std::clamp(degrees, 0.0f, 90.0f)));
}

CharacterMotion::CharacterMotion(std::vector<Obstacle>& obstacles, float halfSegment, float radius,
                                 float cosSlopeLimit)
    : obstacles_(obstacles),
      halfSegment_(halfSegment),
      radius_(radius),
      cosSlopeLimit_(cosSlopeLimit) {
  for (Obstacle& o : obstacles) {
    o.unturnedBox = o.shape.kind == Shape::Kind::Box && o.shape.aligned;
    o.atStart = Gap(glm::vec3(0.0f), o);
    const Separation& s = o.atStart;
    startsClear_ = startsClear_ && s.distance >= kHit;
    groundedAtStart_ = groundedAtStart_ || GroundedBy(s);
  }
}

Separation CharacterMotion::To(const glm::vec3& p, const Shape& shape, bool surface) const {
  const glm::vec3 up(0.0f, halfSegment_, 0.0f);
  return ShapeGeometry::CapsuleSeparation(p - up, p + up, radius_, shape, surface);
}

void CharacterMotion::PushOut(glm::vec3& p) const {
  for (int pass = 0; pass < 4; ++pass) {
    bool pushed = false;
    for (const Obstacle& o : obstacles_) {
      const Separation s = At(p, o);
      if (s.distance >= kHit) continue;
      p += s.normal * (kGap - s.distance);
      pushed = true;
    }
    if (!pushed) return;
  }
}

// Inlined into Slide, its one caller, which calls it every frame.
[[gnu::always_inline]] inline bool CharacterMotion::Sweep(const glm::vec3& p,
                                                          const glm::vec3& motion,
                                                          const Obstacle* settled, Hit& hit) const {
  bool found = false;
  for (const Obstacle& o : obstacles_) {
    if (&o == settled) continue;
    float t = 0.0f;
    Separation s = At(p, o);
    float approach = -glm::dot(motion, s.normal);
    bool touched = false;
    if (s.distance <= kHit) {
      touched = approach > kMinApproach;
    } else {
      int step = 0;
      for (; step < kSteps; ++step) {
        // The gap falls no faster than its slope here (convexity): if even that cannot
        // close it within the motion, nothing will.
        if (approach <= 0.0f || s.distance - approach * (1.0f - t) > kHit) break;
        t = std::min(t + (s.distance - kAim) / approach, 1.0f);
        s = Gap(p + motion * t, o);
        approach = -glm::dot(motion, s.normal);
        if (s.distance <= kHit) {
          touched = true;
          break;
        }
      }
      if (step == kSteps) touched = true;  // not settled: stop here rather than risk passing
    }
    if (touched && (!found || t < hit.t)) {
      found = true;
      hit.t = t;
      hit.obstacle = &o;
      hit.separation = s;
    }
  }
  return found;
}

CollisionFlags CharacterMotion::Slide(glm::vec3& p, const glm::vec3& motion,
                                      std::vector<Contact>& contacts, int slides) const {
  CollisionFlags flags = CollisionFlags::None;
  glm::vec3 planes[kSlides];
  int planeCount = 0;
  glm::vec3 remaining = motion;
  Hit hit;  // each sweep that finds a touch fills it afresh
  const Obstacle* settled = nullptr;
  glm::vec3 settledAt(0.0f);
  for (int i = 0; i < std::min(slides, kSlides); ++i) {
    if (glm::dot(remaining, remaining) < 1e-14f) break;
    if (!Sweep(p, remaining, settled, hit)) {
      p += remaining;
      break;
    }
    const glm::vec3 n = hit.separation.normal;
    p += remaining * hit.t + n * (kGap - hit.separation.distance);

    const bool seen = std::any_of(contacts.begin(), contacts.end(), [&](const Contact& c) {
      return c.collider == hit.obstacle->collider;
    });
    if (!seen) contacts.push_back({hit.obstacle->collider, hit.separation.point, n});
    flags |= n.y > kSideLimit    ? CollisionFlags::Below
             : n.y < -kSideLimit ? CollisionFlags::Above
                                 : CollisionFlags::Sides;

    remaining *= 1.0f - hit.t;
    // Too steep to climb: slide as along a wall, so the capsule cannot walk up it.
    glm::vec3 plane = n;
    if (n.y > kSideLimit && !Walkable(n)) {
      const glm::vec3 flat(n.x, 0.0f, n.z);
      if (glm::dot(flat, flat) > 1e-8f && glm::dot(remaining, flat) < 0.0f)
        plane = glm::normalize(flat);
    }
    remaining -= plane * std::min(glm::dot(remaining, plane), 0.0f);
    // Keep out of the surfaces met before: along their crease, or not at all.
    for (int k = 0; k < planeCount; ++k) {
      if (glm::dot(remaining, planes[k]) >= -1e-6f) continue;
      glm::vec3 crease = glm::cross(planes[k], plane);
      if (glm::dot(crease, crease) < 1e-10f) {
        remaining = glm::vec3(0.0f);
        break;
      }
      crease = glm::normalize(crease);
      remaining = crease * glm::dot(remaining, crease);
    }
    for (int k = 0; k < planeCount; ++k)
      if (glm::dot(remaining, planes[k]) < -1e-6f) remaining = glm::vec3(0.0f);
    planes[planeCount++] = plane;
    settled = SquareOnFace(*hit.obstacle, hit.separation, plane) ? hit.obstacle : nullptr;
    settledAt = p;
  }
  // Stopped on a top face, then moved only across it and still over it: the box's gap there
  // is the one where it stopped (only the height and whether it is over the face count), a
  // gap off its top.
  resting_ = nullptr;
  if (settled && OverTop(*settled, hit.separation, settledAt, p)) {
    resting_ = settled;
    restingAt_ = p;
  }
  return flags;
}

bool CharacterMotion::GroundedAt(const glm::vec3& p, glm::vec3* surface) const {
  // Only the surface asked for needs the faces found; the rest is the same either way.
  if (!surface) {
    for (const Obstacle& o : obstacles_)
      if (GroundedBy(Gap(p, o))) return true;
    return false;
  }
  bool grounded = false;
  float best = -1.0f;
  for (const Obstacle& o : obstacles_) {
    const Separation s = To(p, o.shape, true);
    if (!GroundedBy(s)) continue;
    grounded = true;
    if (s.surface.y > best) {
      best = s.surface.y;
      *surface = s.surface;
    }
  }
  return grounded;
}

}  // namespace engine
