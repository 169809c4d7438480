#pragma once
// Exact tests between shapes: capsule separation, overlap, and ray entry.
//
// Every capsule query goes through its core segment: the distance between a segment and a
// box or another segment, less the radii. Distances between convex shapes are convex in
// a straight translation, which is what lets the sweeps step safely (CharacterMotion).
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "engine/physics/Shape.h"

namespace engine {

/// How far a capsule is from another shape, and which way is out.
struct Separation {
  /// Gap between the surfaces; negative when they overlap (then the push-out depth).
  float distance = 0.0f;
  /// Unit direction from the other shape toward the capsule.
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  /// The nearest point on the other shape's surface.
  glm::vec3 point{0.0f};
  /// The other shape's surface there: at a box's edge or corner the most upward-facing of
  /// the faces that meet (a kerb's edge belongs to its top), elsewhere `normal`.
  glm::vec3 surface{0.0f, 1.0f, 0.0f};
};

class ShapeGeometry {
 public:
  /// The capsule with core segment a-b and `radius` against `other`. Without `surface` the
  /// answer's surface is its normal: finding the face costs about as much as the rest.
  static Separation CapsuleSeparation(const glm::vec3& a, const glm::vec3& b, float radius,
                                      const Shape& other, bool surface = true);
  /// True when the shapes touch or overlap.
  static bool Overlap(const Shape& x, const Shape& y);
  /// Where a ray entering the shape first meets its surface, within maxDistance.
  /// `direction` must be unit length. A ray starting inside the shape does not hit it.
  static bool Raycast(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                      float maxDistance, float& distance, glm::vec3& normal);

  /// Parameter (0..1) of the point of segment a-b nearest to p.
  static float ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);
  /// Parameters s (on p1-q1) and t (on p2-q2) of the nearest points of two segments.
  static void ClosestOnSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                const glm::vec3& q2, float& s, float& t);

  /// The segment a-b against a box (radius 0). A segment along one of the box's own axes (an
  /// upright capsule beside a level's unturned boxes, or a sphere's point) takes a closed
  /// form; any other the piecewise search of SegmentToBoxGeneral.
  static Separation SegmentToBox(const glm::vec3& a, const glm::vec3& b, const Shape& box,
                                 bool surface = true);
  static Separation SegmentToBoxGeneral(const glm::vec3& a, const glm::vec3& b, const Shape& box);

  /// CapsuleSeparation(p - (0, halfSegment, 0), p + (0, halfSegment, 0), radius, box, false)
  /// for an unturned box, to the bit: inline, for the many steps of a character's sweep.
  static Separation UprightCapsuleToBox(const glm::vec3& p, float halfSegment, float radius,
                                        const Shape& box);
  /// The upright segment (x, ya, z)-(x, yb, z), in the frame of the unturned `box` (its centre
  /// at the origin), against the box, its face not searched for: the answer that SegmentToBox
  /// gives without `surface`, to the bit.
  static Separation UprightSegmentToBox(float x, float ya, float yb, float z, const Shape& box);

  /// Squared lengths below this count as zero.
  static constexpr float kTiny = 1e-12f;

 private:
  /// The segment la-lb (box frame, through the nearest point p) reaches into the box.
  static Separation InsideBox(const glm::vec3& la, const glm::vec3& lb, const glm::vec3& p,
                              const Shape& box);
  static Separation SegmentToSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                     const glm::vec3& d);
  static bool BoxesOverlap(const Shape& x, const Shape& y);
  static bool RaycastBox(const Shape& box, const glm::vec3& origin, const glm::vec3& direction,
                         float maxDistance, float& distance, glm::vec3& normal);
  static bool RaycastCapsule(const Shape& capsule, const glm::vec3& origin,
                             const glm::vec3& direction, float maxDistance, float& distance,
                             glm::vec3& normal);
};

inline Separation ShapeGeometry::UprightSegmentToBox(float x, float ya, float yb, float z,
                                                     const Shape& box) {
  const glm::vec3& h = box.half;
  // Across, the segment is a point; along y its first point inside the slab |y| <= h.y, or
  // else its end nearest to it (see SegmentToBox).
  float y = ya;
  if (ya > h.y) {
    const float lo = yb < ya ? yb : ya;
    y = lo <= h.y ? h.y : lo;
  } else if (ya < -h.y) {
    const float hi = ya < yb ? yb : ya;
    y = hi >= -h.y ? -h.y : hi;
  }
  const float ax = std::abs(x);
  const float az = std::abs(z);
  if (ax <= h.x && az <= h.z) {
    // Over or under the box (a runner on its floor): the excess across is zero, the sums
    // below reduce to ey * ey and the nearest point keeps x and z, the same numbers.
    const float ey = std::abs(y) - h.y;
    if (!(ey > 0.0f) || !(ey * ey > kTiny))
      return InsideBox(glm::vec3(x, ya, z), glm::vec3(x, yb, z), glm::vec3(x, y, z), box);
    const float qy = y < -h.y ? -h.y : (h.y < y ? h.y : y);
    const float dist = std::sqrt(ey * ey);
    Separation out;
    out.distance = dist;
    out.normal = glm::vec3(0.0f, (y - qy) / dist, 0.0f);
    out.point = box.center + glm::vec3(x, qy, z);
    out.surface = out.normal;
    return out;
  }
  const float ex = std::max(ax - h.x, 0.0f);
  const float ey = std::max(std::abs(y) - h.y, 0.0f);
  const float ez = std::max(az - h.z, 0.0f);
  // Summed as the general search sums, so that a compiler fusing multiplies and adds fuses
  // both alike.
  float best = 0.0f;
  best += ex * ex;
  best += ey * ey;
  best += ez * ez;
  const glm::vec3 p(x, y, z);
  if (!(best > kTiny)) return InsideBox(glm::vec3(x, ya, z), glm::vec3(x, yb, z), p, box);
  const glm::vec3 q = glm::clamp(p, -h, h);
  const float dist = std::sqrt(best);
  Separation out;
  out.distance = dist;
  out.normal = (p - q) / dist;
  out.point = box.center + q;
  out.surface = out.normal;
  return out;
}

inline Separation ShapeGeometry::UprightCapsuleToBox(const glm::vec3& p, float halfSegment,
                                                     float radius, const Shape& box) {
  const glm::vec3& c = box.center;
  Separation out = UprightSegmentToBox(p.x - c.x, (p.y - halfSegment) - c.y,
                                       (p.y + halfSegment) - c.y, p.z - c.z, box);
  out.distance -= radius;
  return out;
}

}  // namespace engine
