#include "game/play/ReceiveButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "game/play/CountdownStep.h"
#include "game/play/ObjectSwitch.h"

namespace game {

void ReceiveButton::OnStart() {
  ObjectSwitch::Hide(countdownTextobj);
}

void ReceiveButton::OnUpdate() {
  const auto step =
      CountdownStep::Advance(time, startTimer, runtime().time().deltaTime, countdownText);
  if (step == CountdownStep::Result::ShowedGo)
    StartRoutine(DisableAfterSeconds(1, countdownTextobj));

  // Nothing moves `time` off 0 again, so this start repeats every frame from then on; a
  // song already playing is left playing rather than started over each frame. A reference
  // the scene left empty is skipped; the other still starts.
  if (time == 0.0f && !GameIsPaused) {
    if (PlayerController* runner = playerController.get()) runner->StartRunning();
    engine::AudioSource* song = gameController ? gameController->audioSource.get() : nullptr;
    if (song && !song->isPlaying()) song->Play();
  }
}

engine::Routine ReceiveButton::DisableAfterSeconds(int seconds, engine::ObjectRef target) {
  co_await engine::WaitSeconds(seconds);
  ObjectSwitch::Hide(target);
}

}  // namespace game
