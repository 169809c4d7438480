#include "game/play/PauseButtonMenu.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/play/GameController.h"
#include "game/play/ObjectSwitch.h"
#include "game/runner/PlayerController.h"

namespace game {

namespace {
constexpr float kCountdownSeconds = 3.0f;

template <typename T>
T* ComponentTagged(engine::Runtime& runtime, std::string_view tag) {
  engine::Object* object = runtime.FindWithTag(tag);
  return object ? object->GetComponent<T>() : nullptr;
}
}  // namespace

void PauseButtonMenu::OnStart() {
  playerController = ComponentTagged<PlayerController>(runtime(), "Player");
  gameController = ComponentTagged<GameController>(runtime(), "GameController");
  timey = kCountdownSeconds;
  ObjectSwitch::Hide(countdownTextobj);
}

void PauseButtonMenu::Paused() {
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
