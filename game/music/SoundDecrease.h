#pragma once
// Fades an audio source out when anything enters this object's trigger volume.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class SoundDecrease : public engine::Component {
  KESTREL_COMPONENT(SoundDecrease)
 public:
  /// The source to fade.
  engine::Ref<engine::AudioSource> source;
  /// Seconds from full volume to silence; 0 silences at once.
  float fadeTime = 1.0f;

  /// Starts a fade of its own; the source is written from just under full volume down.
  void FadeSound();
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<SoundDecrease>& t) {
    t.Field("source", &SoundDecrease::source)
        .Field("fadeTime", &SoundDecrease::fadeTime)
        .Method("FadeSound", &SoundDecrease::FadeSound);
  }

 private:
  engine::Routine _FadeSound();
};

}  // namespace game
