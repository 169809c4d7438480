#pragma once
// A decoration that turns about its up axis at a steady rate.
#include "engine/core/Component.h"

namespace kestrel::bench {

class TrackSpinner : public engine::Component {
  KESTREL_COMPONENT(TrackSpinner)
 public:
  /// Degrees per second.
  float speed = 90.0f;

  void OnUpdate() override;
};

}  // namespace kestrel::bench
