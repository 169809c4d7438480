#pragma once
// The pause component on the level's "Canvas": pausing freezes game time, pauses the song,
// stops the runner and shows the pause menu; resuming hides the menu, unfreezes time and
// shows the countdown label.
#include "engine/core/Component.h"

namespace engine {
class RichText;
class Text;
}  // namespace engine

namespace game {

class GameController;
class PlayerController;

class PauseButtonMenu : public engine::Component {
  KESTREL_COMPONENT(PauseButtonMenu)
 public:
  /// The runner (tag "Player") and the controller (tag "GameController"), found at start.
  engine::Ref<PlayerController> playerController;
  engine::Ref<GameController> gameController;
  bool GameIsPaused = false;
  /// The countdown counts down while this is set.
  bool startTimer = false;
  /// Seconds left in the countdown.
  float timey = 3.0f;
  engine::Ref<engine::RichText> countdownText;
  /// The countdown label's object; hidden at start.
  engine::ObjectRef countdownTextobj;
  engine::ObjectRef pauseMenuUI;
  /// The run's coin count on the pause menu.
  engine::Ref<engine::Text> coinScorePaused;
  /// The on-screen lane controls.
  engine::ObjectRef leftButtonUI;
  engine::ObjectRef rightButtonUI;
  /// A loss of focus has paused the game in this scene.
  bool pausedtheGame = false;

  void Paused();
  void Resumed();

  void OnStart() override;

  static void Describe(engine::TypeBuilder<PauseButtonMenu>& t);
};

}  // namespace game
