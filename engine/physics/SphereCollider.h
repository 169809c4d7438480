#pragma once
// A sphere collider around `center` (object space); the largest scale axis scales `radius`.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
  KESTREL_COMPONENT(SphereCollider)
 public:
  float radius = 0.5f;

  static void Describe(TypeBuilder<SphereCollider>& t) {
    t.Base<Collider>().Field("radius", &SphereCollider::radius);
  }

 protected:
  Shape ComputeShape() const override;

 private:
  /// The shape from the transform as it is now (ComputeShape keeps the last few in the world).
  Shape MakeShape() const;
};

}  // namespace engine
