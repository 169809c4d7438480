#pragma once
// A collider's volume in world space, as the queries see it.
//
// Two kinds cover every collider: an oriented box, and a capsule (a segment swept by a
// sphere). A sphere is a capsule whose segment has no length.
#include <glm/glm.hpp>

#include "engine/core/Bounds.h"

namespace engine {

struct Shape {
  enum class Kind { Box, Capsule };
  Kind kind = Kind::Capsule;
  /// Box: its axes are the world's (an unturned box), so its frame is a mere offset.
  bool aligned = true;
  /// Box: centre, unit axes (columns) and half extents along them.
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};
  glm::vec3 half{0.0f};
  /// Capsule: the segment's ends and the radius around it.
  glm::vec3 a{0.0f};
  glm::vec3 b{0.0f};
  float radius = 0.0f;

  static Shape Box(const glm::vec3& center, const glm::mat3& axes, const glm::vec3& half);
  static Shape Capsule(const glm::vec3& a, const glm::vec3& b, float radius);
  /// Capsule: gives the segment new ends, in place (a kept capsule moved).
  void PlaceSegment(const glm::vec3& from, const glm::vec3& to) {
    a = from;
    b = to;
    center = (from + to) * 0.5f;
  }

  /// The world axis-aligned box around the shape.
  Bounds Aabb() const;
  /// The same shape moved by `offset` (queries work near the origin for precision).
  Shape Translated(const glm::vec3& offset) const;
};

}  // namespace engine
