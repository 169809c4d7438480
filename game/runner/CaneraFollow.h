#pragma once
// The level camera: trails the runner along the track, held over the middle
// lane.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class CaneraFollow : public engine::Component {
  KESTREL_COMPONENT(CaneraFollow)
 public:
  /// The followed object: the runner.
  engine::ObjectRef player;
  /// Fraction of the way to the target covered each frame (0.01 to 1).
  float SmoothFactor = 0.5f;
  /// Camera minus followed position at start; only its z is used.
  glm::vec3 offset{0.0f};

  void OnStart() override;
  void OnLateUpdate() override;

  static void Describe(engine::TypeBuilder<CaneraFollow>& t) {
    t.Field("player", &CaneraFollow::player)
        .Field("SmoothFactor", &CaneraFollow::SmoothFactor)
        .Field("offset", &CaneraFollow::offset);
  }
};

}  // namespace game
