/*
 * Loads the clips and takes an audio source into statics at start, so that PlaySound can serve a
 * caller that holds no instance.
 */
#include "game/runner/SoundFx.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace game {

std::shared_ptr<engine::AudioClip> SoundFx::deathsound;
std::shared_ptr<engine::AudioClip> SoundFx::splashsound;
std::shared_ptr<engine::AudioClip> SoundFx::hitsound;
engine::Ref<engine::AudioSource> SoundFx::audiosrc;

void SoundFx::OnStart() {
  splashsound = engine::AudioClip::Load(runtime(), "splash");
  hitsound = engine::AudioClip::Load(runtime(), "hit");
  // Takes over from a SoundFx started earlier: later effects play on this object's source.
  audiosrc = GetComponent<engine::AudioSource>();
}

void SoundFx::PlaySound(std::string_view clip) {
  // Without a started SoundFx there is nothing to play on; the line is still logged.
  engine::AudioSource* source = audiosrc.get();
  // The match is exact, double h included: "death" would play nothing.
  if (clip == "deathh") {
    if (source) source->PlayOneShot(splashsound);
    engine::Log::Message("Splashsound");
  } else if (clip == "hit") {
    if (source) source->PlayOneShot(hitsound, 1.0f);
    engine::Log::Message("hithurdle");
  }
}

}  // namespace game
