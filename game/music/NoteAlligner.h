#pragma once
// Snaps a note sideways onto the nearest lane side when the level starts: anything right of
// the middle goes to the right lane, so middle notes belong at x <= 0.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace game {

class NoteAlligner : public engine::Component {
  KESTREL_COMPONENT(NoteAlligner)
 public:
  /// The note's world position with its snapped x, set at start.
  glm::vec3 pos{0.0f};

  /// The lane x for a note at `x`: 1 above 0, 0 down to just above -1, otherwise -1.
  static float SnapX(float x);

  void OnStart() override;

  static void Describe(engine::TypeBuilder<NoteAlligner>& t) { t.Field("pos", &NoteAlligner::pos); }
};

}  // namespace game
