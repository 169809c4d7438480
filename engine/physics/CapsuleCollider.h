#pragma once
// A capsule collider: total `height` along the object axis `direction` (0 x, 1 y, 2 z),
// rounded with `radius`, around `center` (object space). A height below twice the radius
// makes a sphere.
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
};

}  // namespace engine
