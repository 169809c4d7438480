#include "game/play/PauseButtonMenu.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/play/CountdownStep.h"
#include "game/play/GameController.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/TutorialPrompt.h"
#include "game/runner/PlayerController.h"

namespace game {

namespace {
constexpr float kCountdownSeconds = 3.0f;
constexpr int kGoShownSeconds = 1;

template <typename T>
T* ComponentTagged(engine::Runtime& runtime, std::string_view tag) {
  engine::Object* object = runtime.FindWithTag(tag);
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void PauseButtonMenu::OnCreate() {
  // A phone (and the windowed build that stands in for it) holds the game while it is in
  // the background; headless runs go on regardless.
  runtime().runInBackground = false;
}

void PauseButtonMenu::OnStart() {
  playerController = ComponentTagged<PlayerController>(runtime(), "Player");
  gameController = ComponentTagged<GameController>(runtime(), "GameController");
  timey = kCountdownSeconds;
  ObjectSwitch::Hide(countdownTextobj);
}

void PauseButtonMenu::Paused() {
  // Repeated every frame while paused; only a fresh pause, with no resume still counting,
  // says what the game was doing.
  if (!GameIsPaused && !resumePending_) NoteInterrupted();

  startTimer = false;
  timey = kCountdownSeconds;
  ObjectSwitch::Show(pauseMenuUI);
  GameIsPaused = true;
  if (gameController && gameController->audioSource) gameController->audioSource->Pause();
  if (PlayerController* runner = playerController.get()) runner->StandStill();
  ObjectSwitch::Hide(leftButtonUI);
  ObjectSwitch::Hide(rightButtonUI);
  if (coinScorePaused && gameController)
    coinScorePaused->SetText(engine::TextFormat::Whole(gameController->coinScore));
  runtime().SetTimeScale(0.0f);
}

void PauseButtonMenu::Resumed() {
  ObjectSwitch::Show(leftButtonUI);
  ObjectSwitch::Show(rightButtonUI);
  ObjectSwitch::Show(countdownTextobj);
  startTimer = true;
  ObjectSwitch::Hide(pauseMenuUI);
  GameIsPaused = false;
  runtime().SetTimeScale(1.0f);
  timey = kCountdownSeconds;

  resumePending_ = true;
  hideGoAtRealTime_.reset();
  // An interrupted start or respawn countdown waits for this one to finish.
  if (!gameController) return;
  if (interrupted_ == Interrupted::StartCountdown) gameController->start_the_timer = false;
  if (interrupted_ == Interrupted::RespawnCountdown) gameController->CancelRespawnCalls();
}

void PauseButtonMenu::OnUpdate() {
  const engine::Time& clock = runtime().time();
  if (hideGoAtRealTime_ && clock.unscaledTime >= *hideGoAtRealTime_) {
    hideGoAtRealTime_.reset();
    // Under a prompt, game time (which the hide routines wait on) stands still until the
    // prompt's gesture; "GO" goes after its second of real time instead.
    const bool showsGo = countdownText && countdownText->text == "GO";
    if (showsGo && !GameIsPaused && TutorialPrompt::AnyHolding(runtime()))
      ObjectSwitch::Hide(countdownTextobj);
  }

  const auto step = CountdownStep::Advance(timey, startTimer, clock.deltaTime, countdownText);
  if (step == CountdownStep::Result::ShowedGo) {
    StartHideRoutine();
    hideGoAtRealTime_ = clock.unscaledTime + kGoShownSeconds;
    if (std::exchange(resumePending_, false)) GoOn();
  }

  // While the count stands at 0 a hide routine starts every frame until the first ends.
  if (GameIsPaused)
    Paused();
  else if (timey == 0.0f)
    StartHideRoutine();
}

void PauseButtonMenu::StartHideRoutine() {
  const double now = runtime().time().time;
  if (hideStartedAt_ == now) return;
  hideStartedAt_ = now;
  StartRoutine(DisableAfterSeconds(kGoShownSeconds, countdownTextobj));
}

engine::Routine PauseButtonMenu::DisableAfterSeconds(int seconds, engine::ObjectRef target) {
  co_await engine::WaitSeconds(seconds);
  ObjectSwitch::Hide(target);
  timey = kCountdownSeconds;
}

void PauseButtonMenu::OnAppPause(bool lost) {
  PlayerController* runner = playerController.get();
  const bool running = runner && runner->isRunning;
  GameController* controller = gameController.get();
  const bool rewardedRespawn = controller && controller->rewardedRespawn;
  if (lost && running) {
    if (!rewardedRespawn) {
      pausedtheGame = true;
      Paused();
    }
    engine::Log::Message("Lost Focus");
  } else if (pausedtheGame && running) {
    if (rewardedRespawn)
      controller->rewardedRespawn = false;
    else
      Paused();
    engine::Log::Message("Has Focus");
  }
}

void PauseButtonMenu::NoteInterrupted() {
  interrupted_ = Interrupted::Nothing;
  songWasPlaying_ = false;
  if (RunIsOver()) return;
  const PlayerController* runner = playerController.get();
  if (runner && runner->isRunning) {
    // A prompt holds the run with the runner still marked running.
    interrupted_ =
        TutorialPrompt::AnyHolding(runtime()) ? Interrupted::HeldByPrompt : Interrupted::Running;
  } else if (gameController && gameController->RespawnCallsPending()) {
    interrupted_ = Interrupted::RespawnCountdown;
  } else if (gameController && gameController->start_the_timer && !gameController->isGameStarted) {
    // Up to the frame in which the controller starts the runner, "GO" included.
    interrupted_ = Interrupted::StartCountdown;
  }
  songWasPlaying_ =
      gameController && gameController->audioSource && gameController->audioSource->isPlaying();
}

void PauseButtonMenu::GoOn() {
  const Interrupted what = std::exchange(interrupted_, Interrupted::Nothing);
  if (what == Interrupted::StartCountdown) {
    if (!gameController) return;
    gameController->start_the_timer = true;
    // The controller's start step does not wait for a pause: it may have started the runner
    // while the game was held, and the pause stopped it again.
    PlayerController* runner = playerController.get();
    if (gameController->isGameStarted && runner && !runner->isRunning && !RunIsOver())
      runner->StartRunning();
    return;
  }
  if (what == Interrupted::RespawnCountdown) {
    // The respawn's deferred start and song position, taken over at this "GO".
    if (gameController && !RunIsOver()) {
      gameController->RunningReference();
      gameController->MusicReference();
    }
    return;
  }
  if (what == Interrupted::Nothing || RunIsOver() || !playerController) return;
  RunOn(what == Interrupted::HeldByPrompt);
}

void PauseButtonMenu::RunOn(bool heldByPrompt) {
  playerController->StartRunning();
  // Asked now rather than at the pause: a prompt may have been let go during the pause, or
  // have begun to hold in the very frame of a focus loss.
  if (TutorialPrompt::AnyHolding(runtime())) {
    // Back under the prompt: its gesture lets the run and the song go on.
    runtime().SetTimeScale(0.0f);
    return;
  }
  // A prompt let go while the run was stopped left its song to this "GO".
  if ((songWasPlaying_ || heldByPrompt) && gameController && gameController->audioSource) {
    gameController->audioSource->UnPause();
    // The runner, started after its own step of this frame, moves from the next one.
    gameController->audioSource->FromNextFrame();
  }
}

bool PauseButtonMenu::RunIsOver() const {
  const GameController* controller = gameController.get();
  return controller && (controller->IsDead || controller->levelFinished);
}

void PauseButtonMenu::Describe(engine::TypeBuilder<PauseButtonMenu>& t) {
  t.Field("playerController", &PauseButtonMenu::playerController)
      .Field("gameController", &PauseButtonMenu::gameController)
      .Field("GameIsPaused", &PauseButtonMenu::GameIsPaused)
      .Field("startTimer", &PauseButtonMenu::startTimer)
      .Field("timey", &PauseButtonMenu::timey)
      .Field("countdownText", &PauseButtonMenu::countdownText)
      .Field("countdownTextobj", &PauseButtonMenu::countdownTextobj)
      .Field("pauseMenuUI", &PauseButtonMenu::pauseMenuUI)
      .Field("coinScorePaused", &PauseButtonMenu::coinScorePaused)
      .Field("leftButtonUI", &PauseButtonMenu::leftButtonUI)
      .Field("rightButtonUI", &PauseButtonMenu::rightButtonUI)
      .Field("pausedtheGame", &PauseButtonMenu::pausedtheGame);
  t.Method("Paused", &PauseButtonMenu::Paused).Method("Resumed", &PauseButtonMenu::Resumed);
}

}  // namespace game
