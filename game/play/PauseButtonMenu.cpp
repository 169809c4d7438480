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
  if (PlayerController* runner = playerController.get()) {
    runner->isRunning = false;
    if (runner->anim) {
      runner->anim->SetBool("Idle", true);
      runner->anim->ResetTrigger("StartRunning");
    }
  }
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
  // An interrupted start or respawn countdown waits for this one to finish.
  if (!gameController) return;
  if (interrupted_ == Interrupted::StartCountdown) gameController->start_the_timer = false;
  if (interrupted_ == Interrupted::RespawnCountdown) gameController->CancelInvoke();
}

void PauseButtonMenu::OnUpdate() {
  const auto step =
      CountdownStep::Advance(timey, startTimer, runtime().time().deltaTime, countdownText);
  if (step == CountdownStep::Result::ShowedGo) {
    StartRoutine(DisableAfterSeconds(kGoShownSeconds, countdownTextobj));
    if (std::exchange(resumePending_, false)) GoOn();
  }

  // While the count stands at 0 a hide routine starts every frame until the first ends.
  if (GameIsPaused)
    Paused();
  else if (timey == 0.0f)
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
    // A tutorial prompt holds the run with game time stopped and the runner still marked
    // running.
    interrupted_ = runtime().timeScale() == 0.0f ? Interrupted::HeldByPrompt : Interrupted::Running;
  } else if (gameController && gameController->IsInvoking("RunningReference")) {
    interrupted_ = Interrupted::RespawnCountdown;
  } else if (gameController && gameController->start_the_timer && !gameController->isGameStarted &&
             gameController->time > 0.0f) {
    interrupted_ = Interrupted::StartCountdown;
  }
  songWasPlaying_ =
      gameController && gameController->audioSource && gameController->audioSource->isPlaying();
}

void PauseButtonMenu::GoOn() {
  const Interrupted what = std::exchange(interrupted_, Interrupted::Nothing);
  if (what == Interrupted::StartCountdown) {
    if (gameController) gameController->start_the_timer = true;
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
  playerController->StartRunning();
  if (what == Interrupted::HeldByPrompt) {
    // Back under the prompt: it lets the run and the song go on when its gesture comes.
    runtime().SetTimeScale(0.0f);
    return;
  }
  if (songWasPlaying_ && gameController && gameController->audioSource)
    gameController->audioSource->UnPause();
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
