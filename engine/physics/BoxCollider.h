#pragma once
// A box collider: `size` along the object's axes, around `center`, both in object space.
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  KESTREL_COMPONENT(BoxCollider)
 public:
  glm::vec3 size{1.0f};

  static void Describe(TypeBuilder<BoxCollider>& t) {
    t.Base<Collider>().Field("size", &BoxCollider::size);
  }

 protected:
  Shape ComputeShape() const override;

 private:
  /// The shape from the transform as it is now (ComputeShape keeps the last few in the world).
  Shape MakeShape() const;
};

}  // namespace engine
