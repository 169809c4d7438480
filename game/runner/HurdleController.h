#pragma once
// A hurdle that comes up to its height as the runner nears; it never goes down again.
#include "engine/core/Component.h"

namespace game {

class HurdleController : public engine::Component {
  KESTREL_COMPONENT(HurdleController)
 public:
  /// The runner, whose position is read.
  engine::ObjectRef player;
  /// Distance to the runner, this frame.
  float dist = 0.0f;

  /// Where the piece stands once the runner is near (see ProximityRise).
  static constexpr float kRaisedHeight = 0.5f;

  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<HurdleController>& t) {
    t.Field("player", &HurdleController::player).Field("dist", &HurdleController::dist);
  }
};

}  // namespace game
