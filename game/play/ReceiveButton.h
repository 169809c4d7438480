#pragma once
// A countdown of its own that ends by starting the runner and the song. Nothing in the
// game sets it going; the scene's flags decide.
#include "engine/core/Component.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/play/GameController.h"
#include "game/runner/PlayerController.h"

namespace game {

class ReceiveButton : public engine::Component {
  KESTREL_COMPONENT(ReceiveButton)
 public:
  engine::Ref<PlayerController> playerController;
  engine::Ref<GameController> gameController;
  bool GameIsPaused = false;
  bool startTimer = false;
  /// Seconds left in the countdown; not a scene field.
  float time = 3.0f;
  engine::Ref<engine::RichText> countdownText;
  engine::ObjectRef countdownTextobj;
  // Scene references that no step reads.
  engine::ObjectRef pauseMenuUI;
  engine::Ref<engine::Text> coinScorePaused;
  engine::ObjectRef leftButtonUI;
  engine::ObjectRef rightButtonUI;
  engine::ObjectRef jumpButtonUI;

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<ReceiveButton>& t) {
    t.Field("playerController", &ReceiveButton::playerController)
        .Field("gameController", &ReceiveButton::gameController)
        .Field("GameIsPaused", &ReceiveButton::GameIsPaused)
        .Field("startTimer", &ReceiveButton::startTimer)
        .Field("countdownText", &ReceiveButton::countdownText)
        .Field("countdownTextobj", &ReceiveButton::countdownTextobj)
        .Field("pauseMenuUI", &ReceiveButton::pauseMenuUI)
        .Field("coinScorePaused", &ReceiveButton::coinScorePaused)
        .Field("leftButtonUI", &ReceiveButton::leftButtonUI)
        .Field("rightButtonUI", &ReceiveButton::rightButtonUI)
        .Field("jumpButtonUI", &ReceiveButton::jumpButtonUI);
  }

 private:
  engine::Routine DisableAfterSeconds(int seconds, engine::ObjectRef target);
};

}  // namespace game
