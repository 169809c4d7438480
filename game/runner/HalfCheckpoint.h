#pragma once
// A checkpoint at half way or seventy percent of a level. Its object's name is the key
// its situation is saved under; the song time at the latest crossing is kept for the
// respawn.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class GameController;

class HalfCheckpoint : public engine::Component {
  KESTREL_COMPONENT(HalfCheckpoint)
 public:
  /// Set in the scene; nothing reads it.
  std::string checkpointCondition;
  engine::Ref<engine::Animator> anim;
  engine::Ref<GameController> gameController;
  /// Effect objects shown when the checkpoint is crossed.
  engine::ObjectRef FX;
  engine::ObjectRef FX2;

  /// Song time, seconds, at which the latest checkpoint was crossed; kept across scenes.
  static float respawnTime;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<HalfCheckpoint>& t);
};

}  // namespace game
