#pragma once
// What the finishes that leave by a scene transition share: each unlocks one level.
#include "engine/core/Component.h"
#include "engine/ui/SceneTransition.h"
#include "game/play/GameController.h"
#include "game/runner/PlayerController.h"

namespace game {

class SceneChangeLevelEnd : public engine::Component {
 public:
  /// Fades out and loads the scene configured on it.
  engine::Ref<engine::SceneTransition> sceneTransition;
  engine::Ref<PlayerController> playerController;
  /// Its audioSource is the level's song.
  engine::Ref<GameController> gameController;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<SceneChangeLevelEnd>& t) {
    t.Field("sceneTransition", &SceneChangeLevelEnd::sceneTransition)
        .Field("playerController", &SceneChangeLevelEnd::playerController)
        .Field("gameController", &SceneChangeLevelEnd::gameController);
  }

 protected:
  /// The finish unlocks `unlocks` when the saved level reached is below it.
  explicit SceneChangeLevelEnd(int unlocks) : unlocks_(unlocks) {}

 private:
  const int unlocks_;
  /// Saved level reached, as read at start.
  int levelReached = 0;
};

}  // namespace game
