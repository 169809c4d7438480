#include "game/play/ReceiveButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/play/CountdownStep.h"

namespace game {

void ReceiveButton::OnStart() {
  countdownTextobj->SetActive(false);
}

void ReceiveButton::OnUpdate() {
  const auto step =
      CountdownStep::Advance(time, startTimer, runtime().time().deltaTime, countdownText);
  if (step == CountdownStep::Result::ShowedGo)
    StartRoutine(DisableAfterSeconds(1, countdownTextobj));

  // Nothing moves `time` off 0 again, so this start repeats every frame from then on; a
  // song already playing is left playing rather than started over each frame.
  if (time == 0.0f && !GameIsPaused) {
    playerController->StartRunning();
    if (!gameController->audioSource->isPlaying()) gameController->audioSource->Play();
  }
}

engine::Routine ReceiveButton::DisableAfterSeconds(int seconds, engine::ObjectRef target) {
  co_await engine::WaitSeconds(seconds);
  target->SetActive(false);
}

}  // namespace game
