#pragma once
// A capsule collider: total `height` along the object axis `direction` (0 x, 1 y, 2 z),
// rounded with `radius`, around `center` (object space). A height below twice the radius
// makes a sphere.
#include <cstdint>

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
  };
  mutable Made made_;
};

}  // namespace engine
