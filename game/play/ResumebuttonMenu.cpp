#include "game/play/ResumebuttonMenu.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/play/CountdownStep.h"
#include "game/play/ObjectSwitch.h"

namespace game {

void ResumebuttonMenu::OnStart() {
  ObjectSwitch::Hide(countdownTextobj);
}

void ResumebuttonMenu::Pressed() {
  time = 3.0f;
  startTimer = false;
  GameIsPaused = true;
  // A reference the scene left empty is skipped, so that the game is still held.
  if (gameController && gameController->audioSource) gameController->audioSource->Pause();
  if (PlayerController* runner = playerController.get()) runner->StandStill();
  ObjectSwitch::Hide(leftButtonUI);
  ObjectSwitch::Hide(rightButtonUI);
  ObjectSwitch::Hide(jumpButtonUI);
  runtime().SetTimeScale(0.0f);
}

void ResumebuttonMenu::OnUpdate() {
  const auto step =
      CountdownStep::Advance(time, startTimer, runtime().time().deltaTime, countdownText);
  if (step == CountdownStep::Result::ShowedGo)
    StartRoutine(DisableAfterSeconds(1, countdownTextobj));

  // Nothing moves `time` off 0 again, so this start repeats every frame from then on; a
  // song already playing is left playing rather than started over each frame.
  if (time == 0.0f && !GameIsPaused) {
    if (PlayerController* runner = playerController.get()) runner->StartRunning();
    engine::AudioSource* song = gameController ? gameController->audioSource.get() : nullptr;
    if (song && !song->isPlaying()) song->Play();
  } else if (GameIsPaused) {
    Pressed();
  }
}

engine::Routine ResumebuttonMenu::DisableAfterSeconds(int seconds, engine::ObjectRef target) {
  co_await engine::WaitSeconds(seconds);
  ObjectSwitch::Hide(target);
}

}  // namespace game
