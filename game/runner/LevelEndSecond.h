#pragma once
// A finish that leaves by a scene transition and unlocks level 3.
#include "game/runner/SceneChangeLevelEnd.h"

namespace game {

class LevelEndSecond : public SceneChangeLevelEnd {
  KESTREL_COMPONENT(LevelEndSecond)
 public:
  LevelEndSecond() : SceneChangeLevelEnd(3) {}

  static void Describe(engine::TypeBuilder<LevelEndSecond>& t) { t.Base<SceneChangeLevelEnd>(); }
};

}  // namespace game
