#pragma once
// Moves an object steadily backwards along its own forward axis.
#include "engine/core/Component.h"

namespace game {

class NoteMove : public engine::Component {
  KESTREL_COMPONENT(NoteMove)
 public:
  /// Units per second of game time.
  float speed = 4.0f;

  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<NoteMove>& t) { t.Field("speed", &NoteMove::speed); }
};

}  // namespace game
