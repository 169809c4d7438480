#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kTiny = ShapeGeometry::kTiny;

float ExcessSq(const glm::vec3& p, const glm::vec3& half) {
  float sum = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float e = std::max(std::abs(p[i]) - half[i], 0.0f);
    sum += e * e;
  }
  return sum;
}

/// Any unit vector at right angles to `v` (which may be zero).
glm::vec3 Perpendicular(const glm::vec3& v) {
  glm::vec3 p = glm::cross(v, glm::vec3(0, 1, 0));
  if (glm::dot(p, p) < 1e-10f) p = glm::cross(v, glm::vec3(1, 0, 0));
  if (glm::dot(p, p) < 1e-10f) return glm::vec3(0, 1, 0);
  return glm::normalize(p);
}

/// Entry distance of a ray into a sphere; the origin is known to be outside it.
bool RaySphere(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center,
               float radius, float& t) {
  const glm::vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  if (c > 0.0f && b > 0.0f) return false;
  const float disc = b * b - c;
  if (disc < 0.0f) return false;
  t = std::max(-b - std::sqrt(disc), 0.0f);
  return true;
}

}  // namespace

float ShapeGeometry::ClosestOnSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 < kTiny) return 0.0f;
  return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

void ShapeGeometry::ClosestOnSegments(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                                      const glm::vec3& q2, float& s, float& t) {
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  if (a < kTiny && e < kTiny) {
    s = t = 0.0f;
    return;
  }
  if (a < kTiny) {
    s = 0.0f;
    t = std::clamp(f / e, 0.0f, 1.0f);
    return;
  }
  const float c = glm::dot(d1, r);
  if (e < kTiny) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
    return;
  }
  const float b = glm::dot(d1, d2);
  const float denom = a * e - b * b;
  // Parallel segments: any s works; 0 keeps the answer stable.
  s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
  t = (b * s + f) / e;
  if (t < 0.0f) {
    t = 0.0f;
    s = std::clamp(-c / a, 0.0f, 1.0f);
  } else if (t > 1.0f) {
    t = 1.0f;
    s = std::clamp((b - c) / a, 0.0f, 1.0f);
  }
}

namespace {

// The nearest point p of the segment (box frame) lies outside the box by sqrt(best). Inlined
// into the gap to a box, the innermost step of a character's move: the answer is then written
// once, where the caller wants it.
[[gnu::always_inline]] inline Separation Outside(const glm::vec3& p, float best, const Shape& box,
                                                 bool surface) {
  const glm::vec3& h = box.half;
  const glm::vec3 q = glm::clamp(p, -h, h);
  const float dist = std::sqrt(best);
  Separation out;
  out.distance = dist;
  out.normal = box.aligned ? (p - q) / dist : box.axes * ((p - q) / dist);
  out.point = box.center + (box.aligned ? q : box.axes * q);
  out.surface = out.normal;
  if (!surface) return out;
  float up = -2.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(q[i]) < h[i] - 1e-5f) continue;
    const glm::vec3 face = box.axes[i] * (q[i] < 0.0f ? -1.0f : 1.0f);
    if (face.y > up) {
      up = face.y;
      out.surface = face;
    }
  }
  return out;
}

// The segment la-lb (box frame) reaches into the box: push out along the face axis that frees
// it soonest. Rare (a capsule rests a hair off what it touches), so kept out of the way.
[[gnu::noinline]] Separation Inside(const glm::vec3& la, const glm::vec3& lb, const glm::vec3& p,
                                    const Shape& box) {
  const glm::vec3& h = box.half;
  const glm::vec3 lo = glm::min(la, lb);
  const glm::vec3 hi = glm::max(la, lb);
  float depth = std::numeric_limits<float>::max();
  int axis = 1;
  float side = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (h[i] - lo[i] < depth) {
      depth = h[i] - lo[i];
      axis = i;
      side = 1.0f;
    }
    if (hi[i] + h[i] < depth) {
      depth = hi[i] + h[i];
      axis = i;
      side = -1.0f;
    }
  }
  glm::vec3 q = glm::clamp(p, -h, h);
  q[axis] = side * h[axis];
  Separation out;
  out.distance = -depth;
  out.normal = box.axes[axis] * side;
  out.surface = out.normal;
  out.point = box.center + box.axes * q;
  return out;
}

}  // namespace

Separation ShapeGeometry::InsideBox(const glm::vec3& la, const glm::vec3& lb, const glm::vec3& p,
                                    const Shape& box) {
  return Inside(la, lb, p, box);
}

namespace {

// The answer from the nearest point p of the segment la-lb (box frame) and its squared excess.
Separation Finish(const glm::vec3& la, const glm::vec3& lb, const glm::vec3& p, float best,
                  const Shape& box, bool surface) {
  return best > kTiny ? Outside(p, best, box, surface) : Inside(la, lb, p, box);
}

// Along one box axis k the other coordinates stay put, so the nearest point is found in one
// step: the segment's first point inside the slab |x_k| <= h_k, or else its end nearest to
// it. That is the point the piecewise search settles on (it keeps the earliest of equals).
[[gnu::always_inline]] inline Separation AlongBoxAxis(const glm::vec3& la, const glm::vec3& lb,
                                                      const Shape& box, bool surface) {
  const glm::vec3& h = box.half;
  glm::vec3 p = la;
  for (int k = 0; k < 3; ++k) {
    if (la[k] == lb[k] || std::abs(la[k]) <= h[k]) continue;
    const float face = la[k] > 0.0f ? h[k] : -h[k];
    // Heading into the slab: its near face if the segment gets there, else its far end.
    if (std::abs(lb[k]) < std::abs(la[k]) || (la[k] > 0.0f) != (lb[k] > 0.0f))
      p[k] = (la[k] > 0.0f ? lb[k] <= face : lb[k] >= face) ? face : lb[k];
  }
  const float best = ExcessSq(p, h);
  return best > kTiny ? Outside(p, best, box, surface) : Inside(la, lb, p, box);
}

// The squared distance along the segment (box frame) is piecewise quadratic, with pieces split
// where the segment crosses a face plane; take the minimum of every piece.
Separation AnySegmentToBox(const glm::vec3& la, const glm::vec3& lb, const Shape& box,
                           bool surface) {
  const glm::vec3 d = lb - la;
  const glm::vec3& h = box.half;
  float ts[8];
  int n = 0;
  ts[n++] = 0.0f;
  ts[n++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kTiny) continue;
    for (float side : {-1.0f, 1.0f}) {
      const float t = (side * h[i] - la[i]) / d[i];
      if (t > 0.0f && t < 1.0f) ts[n++] = t;
    }
  }
  std::sort(ts, ts + n);
  float bestT = 0.0f;
  float best = ExcessSq(la, h);
  auto consider = [&](float t) {
    const float v = ExcessSq(la + d * t, h);
    if (v < best) {
      best = v;
      bestT = t;
    }
  };
  for (int k = 0; k < n; ++k) {
    consider(ts[k]);
    if (k + 1 >= n || ts[k + 1] <= ts[k]) continue;
    const float t0 = ts[k];
    const float t1 = ts[k + 1];
    const glm::vec3 mid = la + d * ((t0 + t1) * 0.5f);
    float qa = 0.0f;
    float qb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      if (mid[i] > h[i]) {
        qa += d[i] * d[i];
        qb += 2.0f * d[i] * (la[i] - h[i]);
      } else if (mid[i] < -h[i]) {
        qa += d[i] * d[i];
        qb += 2.0f * d[i] * (la[i] + h[i]);
      }
    }
    if (qa > kTiny) consider(std::clamp(-qb / (2.0f * qa), t0, t1));
  }
  return Finish(la, lb, la + d * bestT, best, box, surface);
}

// The segment a-b (world) against a box: see ShapeGeometry::SegmentToBox.
[[gnu::always_inline]] inline Separation BoxSeparation(const glm::vec3& a, const glm::vec3& b,
                                                       const Shape& box, bool surface) {
  glm::vec3 la = a - box.center;
  glm::vec3 lb = b - box.center;
  if (!box.aligned) {
    const glm::mat3 toLocal = glm::transpose(box.axes);
    la = toLocal * la;
    lb = toLocal * lb;
  }
  // An upright capsule beside a level's unturned boxes: the common case, in closed form.
  if (box.aligned && !surface && la.x == lb.x && la.z == lb.z)
    return ShapeGeometry::UprightSegmentToBox(la.x, la.y, lb.y, la.z, box);
  const glm::vec3 d = lb - la;
  const int moving = (d.x != 0.0f) + (d.y != 0.0f) + (d.z != 0.0f);
  return moving <= 1 ? AlongBoxAxis(la, lb, box, surface) : AnySegmentToBox(la, lb, box, surface);
}

}  // namespace

Separation ShapeGeometry::SegmentToBox(const glm::vec3& a, const glm::vec3& b, const Shape& box,
                                       bool surface) {
  return BoxSeparation(a, b, box, surface);
}

Separation ShapeGeometry::SegmentToBoxGeneral(const glm::vec3& a, const glm::vec3& b,
                                              const Shape& box) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 la = toLocal * (a - box.center);
  const glm::vec3 lb = toLocal * (b - box.center);
  return AnySegmentToBox(la, lb, box, true);
}

Separation ShapeGeometry::SegmentToSegment(const glm::vec3& a, const glm::vec3& b,
                                           const glm::vec3& c, const glm::vec3& d) {
  float s = 0.0f;
  float t = 0.0f;
  ClosestOnSegments(a, b, c, d, s, t);
  const glm::vec3 p1 = a + (b - a) * s;
  const glm::vec3 p2 = c + (d - c) * t;
  const glm::vec3 diff = p1 - p2;
  const float len = glm::length(diff);
  Separation out;
  out.point = p2;
  out.distance = len;
  if (len > 1e-7f) {
    out.normal = out.surface = diff / len;
    return out;
  }
  // The cores cross: any direction across both will do; lean toward the capsule's middle.
  glm::vec3 n = glm::cross(b - a, d - c);
  n = glm::dot(n, n) > 1e-10f ? glm::normalize(n) : Perpendicular(d - c);
  if (glm::dot(n, (a + b) * 0.5f - (c + d) * 0.5f) < 0.0f) n = -n;
  out.normal = out.surface = n;
  out.distance = 0.0f;
  return out;
}

Separation ShapeGeometry::CapsuleSeparation(const glm::vec3& a, const glm::vec3& b, float radius,
                                            const Shape& other, bool surface) {
  if (other.kind == Shape::Kind::Box) {
    Separation s = BoxSeparation(a, b, other, surface);
    s.distance -= radius;
    return s;
  }
  Separation s = SegmentToSegment(a, b, other.a, other.b);
  s.point += s.normal * other.radius;
  s.distance -= radius + other.radius;
  return s;
}

bool ShapeGeometry::BoxesOverlap(const Shape& x, const Shape& y) {
  const glm::vec3 between = y.center - x.center;
  auto separatedOn = [&](const glm::vec3& axis) {
    if (glm::dot(axis, axis) < 1e-10f) return false;  // parallel edges: faces decide
    float rx = 0.0f;
    float ry = 0.0f;
    for (int i = 0; i < 3; ++i) {
      rx += x.half[i] * std::abs(glm::dot(x.axes[i], axis));
      ry += y.half[i] * std::abs(glm::dot(y.axes[i], axis));
    }
    return std::abs(glm::dot(between, axis)) > rx + ry;
  };
  for (int i = 0; i < 3; ++i)
    if (separatedOn(x.axes[i]) || separatedOn(y.axes[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separatedOn(glm::cross(x.axes[i], y.axes[j]))) return false;
  return true;
}

namespace {

// Whether the capsule `x` touches `y`, as CapsuleSeparation's gap says. An upright capsule
// against a sphere (a runner's trigger against a coin) needs only the gap between a vertical
// segment and a point: the same sums as the general search, whose other terms are zeros that
// can change no more than a zero's sign, which a length does not see.
bool CapsuleTouches(const Shape& x, const Shape& y) {
  const glm::vec3& a = x.a;
  const glm::vec3& b = x.b;
  const glm::vec3& c = y.a;
  const float rise = b.y - a.y;
  const float length2 = rise * rise;
  if (y.kind == Shape::Kind::Box || y.a != y.b || a.x != b.x || a.z != b.z || length2 < kTiny)
    return ShapeGeometry::CapsuleSeparation(a, b, x.radius, y, false).distance <= 0.0f;
  const float s = std::clamp(-(rise * (a.y - c.y)) / length2, 0.0f, 1.0f);
  const glm::vec3 diff(a.x - c.x, (a.y + rise * s) - c.y, a.z - c.z);
  const float len = glm::length(diff);
  // Crossing cores count as no gap at all.
  return (len > 1e-7f ? len : 0.0f) - (x.radius + y.radius) <= 0.0f;
}

}  // namespace

bool ShapeGeometry::Overlap(const Shape& x, const Shape& y) {
  if (x.kind == Shape::Kind::Capsule) return CapsuleTouches(x, y);
  if (y.kind == Shape::Kind::Capsule) return CapsuleTouches(y, x);
  return BoxesOverlap(x, y);
}

bool ShapeGeometry::RaycastBox(const Shape& box, const glm::vec3& origin,
                               const glm::vec3& direction, float maxDistance, float& distance,
                               glm::vec3& normal) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 o = toLocal * (origin - box.center);
  const glm::vec3 d = toLocal * direction;
  const glm::vec3& h = box.half;
  if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z) return false;
  float tNear = -std::numeric_limits<float>::max();
  float tFar = std::numeric_limits<float>::max();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kTiny) {
      if (std::abs(o[i]) > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) / d[i];
    float t2 = (h[i] - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
    }
    tFar = std::min(tFar, t2);
  }
  if (axis < 0 || tNear > tFar || tNear < 0.0f || tNear > maxDistance) return false;
  distance = tNear;
  normal = box.axes[axis] * (d[axis] > 0.0f ? -1.0f : 1.0f);
  return true;
}

bool ShapeGeometry::RaycastCapsule(const Shape& capsule, const glm::vec3& origin,
                                   const glm::vec3& direction, float maxDistance, float& distance,
                                   glm::vec3& normal) {
  const glm::vec3& a = capsule.a;
  const glm::vec3& b = capsule.b;
  const float r = capsule.radius;
  const glm::vec3 onAxis = a + (b - a) * ClosestOnSegment(origin, a, b);
  if (glm::dot(origin - onAxis, origin - onAxis) < r * r) return false;  // starts inside

  float best = std::numeric_limits<float>::max();
  glm::vec3 bestNormal(0.0f);
  const glm::vec3 ab = b - a;
  const float len = glm::length(ab);
  if (len > 1e-6f) {
    // The side wall: an infinite cylinder, kept where the hit lies between the ends.
    const glm::vec3 u = ab / len;
    const glm::vec3 m = origin - a;
    const glm::vec3 mp = m - u * glm::dot(m, u);
    const glm::vec3 np = direction - u * glm::dot(direction, u);
    const float qa = glm::dot(np, np);
    const float qb = 2.0f * glm::dot(mp, np);
    const float qc = glm::dot(mp, mp) - r * r;
    const float disc = qb * qb - 4.0f * qa * qc;
    if (qa > kTiny && disc >= 0.0f) {
      const float t = std::max((-qb - std::sqrt(disc)) / (2.0f * qa), 0.0f);
      const float along = glm::dot(m + direction * t, u);
      if (along >= 0.0f && along <= len) {
        best = t;
        bestNormal = glm::normalize(mp + np * t);
      }
    }
  }
  for (const glm::vec3& end : {a, b}) {
    float t = 0.0f;
    if (RaySphere(origin, direction, end, r, t) && t < best) {
      best = t;
      bestNormal = glm::normalize(origin + direction * t - end);
    }
  }
  if (best > maxDistance) return false;
  distance = best;
  normal = bestNormal;
  return true;
}

bool ShapeGeometry::Raycast(const Shape& shape, const glm::vec3& origin, const glm::vec3& direction,
                            float maxDistance, float& distance, glm::vec3& normal) {
  if (shape.kind == Shape::Kind::Box)
    return RaycastBox(shape, origin, direction, maxDistance, distance, normal);
  return RaycastCapsule(shape, origin, direction, maxDistance, distance, normal);
}

}  // namespace engine
