#pragma once
// The pause component on the level's "Canvas": pausing freezes game time, pauses the song,
// stops the runner and shows the pause menu; resuming hides the menu, unfreezes time and
// shows the countdown label. It also pauses a running game when the app loses focus.
//
// After a resume the countdown shows 3, 2, 1, 0 and "GO", and at "GO" the run goes on as
// the pause found it (docs/resume-flow.md): a running runner runs again with the song
// going on from where it stopped, a start or respawn countdown goes on, and a run that a
// tutorial prompt still holds goes back under the prompt. A dead runner or one stopped at
// the finish stays.
#include <optional>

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

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnAppPause(bool lost) override;

  static void Describe(engine::TypeBuilder<PauseButtonMenu>& t);

 private:
  /// What a pause interrupted, to be taken up again at the "GO" after the resume.
  enum class Interrupted { Nothing, Running, HeldByPrompt, StartCountdown, RespawnCountdown };

  engine::Routine DisableAfterSeconds(int seconds, engine::ObjectRef target);
  /// Notes what the pause that is about to happen interrupts.
  void NoteInterrupted();
  /// At the "GO" after a resume: the run goes on as the pause found it.
  void GoOn();
  /// The run goes on after "GO", or goes back under a prompt that still holds it.
  void RunOn(bool heldByPrompt);
  /// The hide routine for the label, started at most once per moment of game time: while
  /// game time stands still, more of them would all end together.
  void StartHideRoutine();
  /// A dead runner and one stopped at a finish are never started again.
  bool RunIsOver() const;

  Interrupted interrupted_ = Interrupted::Nothing;
  bool songWasPlaying_ = false;
  /// Set by a resume, taken by the next "GO".
  bool resumePending_ = false;
  /// Game time at which the latest hide routine started.
  std::optional<double> hideStartedAt_;
  /// Real time at which a "GO" shown over a held prompt is hidden: game time, which the
  /// hide routines wait on, stands still until the prompt's gesture.
  std::optional<double> hideGoAtRealTime_;
};

}  // namespace game
