#include "game/music/SoundDecrease.h"

#include "engine/core/Runtime.h"

namespace game {

void SoundDecrease::OnTriggerEnter(engine::Collider& /*other*/) {
  FadeSound();
}

void SoundDecrease::FadeSound() {
  if (fadeTime != 0.0f)
    StartRoutine(_FadeSound());
  else if (engine::AudioSource* sound = source.get())
    sound->volume = 0.0f;
}

engine::Routine SoundDecrease::_FadeSound() {
  float t = fadeTime;
  while (t > 0.0f) {
    co_await engine::NextFrame();
    t -= runtime().time().deltaTime;
    // A source the scene left empty, or that has gone, is not written.
    if (engine::AudioSource* sound = source.get()) sound->volume = t / fadeTime;
  }
}

}  // namespace game
