#pragma once
// Holds a reference to an audio source; the game controller keeps one but does nothing
// with it.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class DontDestroy : public engine::Component {
  KESTREL_COMPONENT(DontDestroy)
 public:
  engine::Ref<engine::AudioSource> audioSource;
  bool isPlaying = true;

  static void Describe(engine::TypeBuilder<DontDestroy>& t) {
    t.Field("audioSource", &DontDestroy::audioSource).Field("isPlaying", &DontDestroy::isPlaying);
  }
};

}  // namespace game
