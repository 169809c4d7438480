#pragma once
// A finish that leaves by a scene transition and unlocks level 4.
#include "game/runner/SceneChangeLevelEnd.h"

namespace game {

class LevelEndThird : public SceneChangeLevelEnd {
  KESTREL_COMPONENT(LevelEndThird)
 public:
  LevelEndThird() : SceneChangeLevelEnd(4) {}

  static void Describe(engine::TypeBuilder<LevelEndThird>& t) { t.Base<SceneChangeLevelEnd>(); }
};

}  // namespace game
