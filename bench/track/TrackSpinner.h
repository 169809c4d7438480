#pragma once
// A decoration that turns about its up axis at a steady rate.
//
// A turn about one axis is a unit complex number: each frame multiplies the rotation by the
// frame's turn, found once for a frame time and kept while the frame time stays the same.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace kestrel::bench {

class TrackSpinner : public engine::Component {
  KESTREL_COMPONENT(TrackSpinner)
 public:
  /// Degrees per second.
  float speed = 90.0f;

  void OnUpdate() override;

 private:
  const engine::Time* time_ = nullptr;
  engine::Transform* transform_ = nullptr;
  float turnFor_ = 0.0f;        ///< the degrees `turn_` stands for
  glm::vec2 turn_{1.0f, 0.0f};  ///< cosine and sine of half the frame's turn
};

}  // namespace kestrel::bench
