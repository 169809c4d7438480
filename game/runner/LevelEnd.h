#pragma once
// The finish of a level that ends in a popup: stops the run, pauses the song, reports the
// finish to analytics and unlocks level 2.
#include "engine/core/Component.h"
#include "engine/services/AnalyticsTracker.h"
#include "engine/ui/PopupOpener.h"
#include "game/play/GameController.h"
#include "game/runner/PlayerController.h"

namespace game {

class LevelEnd : public engine::Component {
  KESTREL_COMPONENT(LevelEnd)
 public:
  engine::Ref<PlayerController> playerController;
  /// Its audioSource is the level's song.
  engine::Ref<GameController> gameController;
  /// Opens the end-of-level popup.
  engine::Ref<engine::PopupOpener> popupOpener;
  /// Sends the level-end event configured on it.
  engine::Ref<engine::AnalyticsTracker> analyticsEvent;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<LevelEnd>& t) {
    t.Field("playerController", &LevelEnd::playerController)
        .Field("gameController", &LevelEnd::gameController)
        .Field("popupOpener", &LevelEnd::popupOpener)
        .Field("analyticsEvent", &LevelEnd::analyticsEvent);
  }

 private:
  /// Saved level reached, as read at start.
  int levelReached = 0;
};

}  // namespace game
