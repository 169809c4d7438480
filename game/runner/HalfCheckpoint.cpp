#include "game/runner/HalfCheckpoint.h"

#include "engine/anim/Animator.h"
#include "game/play/GameController.h"

namespace game {

float HalfCheckpoint::respawnTime = 0.0f;

void HalfCheckpoint::Describe(engine::TypeBuilder<HalfCheckpoint>& t) {
  t.Field("checkpointCondition", &HalfCheckpoint::checkpointCondition)
      .Field("anim", &HalfCheckpoint::anim)
      .Field("gameController", &HalfCheckpoint::gameController)
      .Field("FX", &HalfCheckpoint::FX)
      .Field("FX2", &HalfCheckpoint::FX2);
}

}  // namespace game
