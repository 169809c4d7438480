#pragma once
// A capsule collider: total `height` along the object axis `direction` (0 x, 1 y, 2 z),
// rounded with `radius`, around `center` (object space). A height below twice the radius
// makes a sphere.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
  KESTREL_COMPONENT(CapsuleCollider)
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  static void Describe(TypeBuilder<CapsuleCollider>& t) {
    t.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }

 protected:
  Shape ComputeShape() const override;

 private:
  /// The last shape made and what it was made from. A capsule is mostly a character's own
  /// volume, asked for its shape several times a frame; few exist, so the room is cheap.
  struct Made {
    bool valid = false;
    uint32_t version = 0;      ///< of the transform
    ShapeMemo::Inputs inputs;  ///< centre, radius and height
    int direction = 0;
    Shape shape;
    /// For an object without a parent: the world matrix's turn and scale columns follow from
    /// its rotation and scale alone, and so do the radius, the half segment and the axis. A
    /// runner only moves, so these stand from frame to frame and a move costs one product.
    bool frameValid = false;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    glm::mat4 frame{1.0f};
    /// The first three columns' part of the centre's product with the frame, summed as the
    /// matrix product sums them: a moved root adds only its position.
    glm::vec4 turnedXY{0.0f};
    glm::vec4 turnedZ{0.0f};
    float radius = 0.0f;
    float halfSegment = 0.0f;
    glm::vec3 unit{0.0f};
  };
  mutable Made made_;
};

}  // namespace engine
