#pragma once
// A finish that leaves by a scene transition and unlocks level 5.
#include "game/runner/SceneChangeLevelEnd.h"

namespace game {

class LevelEndForth : public SceneChangeLevelEnd {
  KESTREL_COMPONENT(LevelEndForth)
 public:
  LevelEndForth() : SceneChangeLevelEnd(5) {}

  static void Describe(engine::TypeBuilder<LevelEndForth>& t) { t.Base<SceneChangeLevelEnd>(); }
};

}  // namespace game
