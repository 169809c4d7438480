#pragma once
// Settles a note down to its playing height once the runner is close to its near end; a
// note the runner has reached keeps settling until it is there.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class NoteController : public engine::Component {
  KESTREL_COMPONENT(NoteController)
 public:
  /// The runner, whose position is read.
  engine::ObjectRef player;
  /// Not used.
  float dist = 0.0f;
  /// Only z is written: the gap from the runner to the note's near end, this frame.
  glm::vec3 distance{0.0f};

  /// Closer than this gap, the note settles.
  static constexpr float kSettleGap = 5.0f;
  static constexpr float kPlayHeight = 0.5f;

  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<NoteController>& t) {
    t.Field("player", &NoteController::player)
        .Field("dist", &NoteController::dist)
        .Field("distance", &NoteController::distance);
  }

 private:
  /// Settling speed, units per second.
  float speed = 5.0f;
};

}  // namespace game
