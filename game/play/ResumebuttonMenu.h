#pragma once
// A pause control with a countdown of its own that ends by starting the runner and the
// song. Nothing in the game sets its countdown going; the scene's flags decide.
#include "engine/core/Component.h"
#include "engine/ui/RichText.h"
#include "game/play/GameController.h"
#include "game/runner/PlayerController.h"

namespace game {

class ResumebuttonMenu : public engine::Component {
  KESTREL_COMPONENT(ResumebuttonMenu)
 public:
  /// Seconds left in the countdown.
  float time = 3.0f;
  bool startTimer = false;
  bool GameIsPaused = false;
  engine::Ref<PlayerController> playerController;
  engine::Ref<GameController> gameController;
  engine::ObjectRef leftButtonUI;
  engine::ObjectRef rightButtonUI;
  engine::ObjectRef jumpButtonUI;
  engine::Ref<engine::RichText> countdownText;
  engine::ObjectRef countdownTextobj;

  /// Holds the game: stops the runner and the song, hides the controls, time scale 0.
  void Pressed();

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<ResumebuttonMenu>& t) {
    t.Field("time", &ResumebuttonMenu::time)
        .Field("startTimer", &ResumebuttonMenu::startTimer)
        .Field("GameIsPaused", &ResumebuttonMenu::GameIsPaused)
        .Field("playerController", &ResumebuttonMenu::playerController)
        .Field("gameController", &ResumebuttonMenu::gameController)
        .Field("leftButtonUI", &ResumebuttonMenu::leftButtonUI)
        .Field("rightButtonUI", &ResumebuttonMenu::rightButtonUI)
        .Field("jumpButtonUI", &ResumebuttonMenu::jumpButtonUI)
        .Field("countdownText", &ResumebuttonMenu::countdownText)
        .Field("countdownTextobj", &ResumebuttonMenu::countdownTextobj)
        .Method("Pressed", &ResumebuttonMenu::Pressed);
  }

 private:
  engine::Routine DisableAfterSeconds(int seconds, engine::ObjectRef target);
};

}  // namespace game
