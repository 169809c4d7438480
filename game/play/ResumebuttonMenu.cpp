#include "game/play/ResumebuttonMenu.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/play/CountdownStep.h"

namespace game {

void ResumebuttonMenu::OnStart() {
  countdownTextobj->SetActive(false);
}

void ResumebuttonMenu::Pressed() {
  time = 3.0f;
  startTimer = false;
  GameIsPaused = true;
  gameController->audioSource->Pause();
  playerController->isRunning = false;
  playerController->anim->SetBool("Idle", true);
  playerController->anim->ResetTrigger("StartRunning");
  leftButtonUI->SetActive(false);
  rightButtonUI->SetActive(false);
  jumpButtonUI->SetActive(false);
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
    playerController->StartRunning();
    if (!gameController->audioSource->isPlaying()) gameController->audioSource->Play();
  } else if (GameIsPaused) {
    Pressed();
  }
}

engine::Routine ResumebuttonMenu::DisableAfterSeconds(int seconds, engine::ObjectRef target) {
  co_await engine::WaitSeconds(seconds);
  target->SetActive(false);
}

}  // namespace game
