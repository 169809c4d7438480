#pragma once
// Follows the runner from behind and above, easing toward its spot, and looks at it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace kestrel::bench {

class TrackCamera : public engine::Component {
  KESTREL_COMPONENT(TrackCamera)
 public:
  engine::ObjectRef target;
  glm::vec3 offset{0.0f, 3.0f, -6.0f};
  /// How fast the camera closes in, per second.
  float smoothing = 5.0f;

  void OnLateUpdate() override;
};

}  // namespace kestrel::bench
