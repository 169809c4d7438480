#pragma once
// A log that comes up to its height as the runner nears; it never goes down again.
#include "engine/core/Component.h"

namespace game {

class LogAppear : public engine::Component {
  KESTREL_COMPONENT(LogAppear)
 public:
  /// The runner, whose position is read.
  engine::ObjectRef player;
  /// Distance to the runner, this frame.
  float dist = 0.0f;

  /// Where the piece stands once the runner is near (see ProximityRise).
  static constexpr float kRaisedHeight = 1.5f;

  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<LogAppear>& t) {
    t.Field("player", &LogAppear::player).Field("dist", &LogAppear::dist);
  }
};

}  // namespace game
