#pragma once
// Splits every long note bar when the level starts: the bar gives up its far 5 units and a
// copy of the note template fills the middle of the freed length.
#include <vector>

#include "engine/core/Component.h"

namespace game {

class ScaleArranger : public engine::Component {
  KESTREL_COMPONENT(ScaleArranger)
 public:
  /// The bars to arrange, in order; a bar's length along z is its local z scale.
  std::vector<engine::ObjectRef> notes;
  /// Copied into each freed length, as a child of the arranger.
  engine::ObjectRef noteTemplate;

  /// Bars shorter than this are left alone.
  static constexpr float kMinLength = 10.0f;
  /// What a long bar gives up at its far end.
  static constexpr float kCut = 5.0f;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<ScaleArranger>& t) {
    t.Field("notes", &ScaleArranger::notes).Field("noteTemplate", &ScaleArranger::noteTemplate);
  }
};

}  // namespace game
