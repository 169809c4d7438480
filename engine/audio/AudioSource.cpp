/*
 * Plays one main clip and any number of overlapping one-shots. Play, Pause, UnPause and Stop only
 * change the state and the voices; the sound itself is made in Mix, which renders voice_ and then
 * oneShots_. CurrentClip sits between the clipName field and voice_.clip, so playback and time
 * queries go through it to notice a changed name. Enabling registers the source with the
 * AudioSystem, disabling stops and unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clipName)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("mixGroup", &AudioSource::mixGroup)
      .Property<float>(
          "time", [](const AudioSource& a) { return a.time(); },
          [](AudioSource& a, const float& seconds) { a.SetTime(seconds); })
      .Method("Play", &AudioSource::Play)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Method("Stop", &AudioSource::Stop);
}

std::shared_ptr<AudioClip> AudioSource::Resolve(std::shared_ptr<AudioClip> clip) const {
  if (clip && clip->unresolved()) return AudioClip::Load(runtime(), clip->name());
  return clip;
}

const std::shared_ptr<AudioClip>& AudioSource::CurrentClip() const {
  // The scene field may have been changed by name since the clip was last looked up.
  if (!resolved_ || clipName != resolvedName_) {
    resolved_ = true;
    resolvedName_ = clipName;
    voice_.clip = clipName.empty() ? nullptr : AudioClip::Load(runtime(), clipName);
    voice_.position = 0;
  }
  return voice_.clip;
}

std::shared_ptr<AudioClip> AudioSource::clip() const {
  return CurrentClip();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip = Resolve(std::move(clip));
  // Setting the same clip again leaves playback running.
  if (resolved_ && clip == voice_.clip && clipName == resolvedName_) return;
  Stop();
  voice_.clip = std::move(clip);
  voice_.position = 0;
  clipName = voice_.clip ? voice_.clip->name() : std::string();
  // Both names are kept equal so that CurrentClip does not replace this clip with one loaded by
  // name.
  resolvedName_ = clipName;
  resolved_ = true;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::EngineWarning(std::string("AudioSource on '") + name() + "': " + what +
                     " on a disabled source does nothing");
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  runtime().GetSystem<AudioSystem>();  // the mixer exists from the first sound on
  if (!CurrentClip()) {
    Log::EngineWarning("AudioSource on '" + name() + "': Play without a clip");
    return;
  }
  // Play on a playing source restarts the clip, while a paused one goes on from where it was.
  if (state_ == State::Playing) voice_.position = 0;
  state_ = State::Playing;
}

void AudioSource::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::Stop() {
  state_ = State::Stopped;
  voice_.position = 0;
  oneShots_.clear();
}

void AudioSource::FromNextFrame() {
  // Mix skips the main voice while the frame count is still this one; one-shots are not held back
  // by it.
  heldInFrame_ = runtime().time().frameCount;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || !CanPlay("PlayOneShot")) return;
  runtime().GetSystem<AudioSystem>();
  AudioVoice shot;
  shot.clip = Resolve(std::move(clip));
  // Negative scales become 0; there is no upper limit.
  shot.volumeScale = std::max(0.0f, volumeScale);
  oneShots_.push_back(std::move(shot));
}

float AudioSource::time() const {
  const auto& clip = CurrentClip();
  if (!clip) return 0.0f;
  return static_cast<float>(static_cast<double>(voice_.frame()) / clip->sampleRate());
}

void AudioSource::SetTime(float seconds) {
  const auto& clip = CurrentClip();
  // Infinity and NaN have no defined conversion to an integer.
  if (!clip || !std::isfinite(seconds)) return;
  // Through double, so that e.g. 0.4 s lands on frame 17640 and not one below.
  SetTimeSamples(
      static_cast<int64_t>(std::floor(static_cast<double>(seconds) * clip->sampleRate())));
}

void AudioSource::SetTimeSamples(int64_t frames) {
  const auto& clip = CurrentClip();
  if (!clip) return;
  // The end itself is an allowed position, hence the clamp to samples() and not to one less.
  voice_.SetFrame(std::clamp<int64_t>(frames, 0, clip->samples()));
  clip->Expect(voice_.frame());
}

float AudioSource::Gain() const {
  // Written as a negation so that a NaN volume gives silence too.
  if (mute || !(volume > 0.0f)) return 0.0f;
  // A volume of 1.5 with a group gain of 0.5 gives 0.5: the cap comes before the group.
  return std::min(volume, 1.0f) * groupGain_;
}

void AudioSource::Mix(float* out, int frames, int outputRate) {
  // Pausing holds the one-shots as well: they stay in the list and go on after UnPause.
  if (state_ == State::Paused) return;
  const float gain = Gain();
  if (state_ == State::Playing && heldInFrame_ != runtime().time().frameCount) {
    const auto& clip = CurrentClip();
    const uint64_t step = clip ? AudioVoice::Step(pitch, clip->sampleRate(), outputRate) : 0;
    if (!voice_.Render(out, frames, step, gain, loop)) state_ = State::Stopped;
  }
  for (auto& shot : oneShots_) {
    const uint64_t step = AudioVoice::Step(pitch, shot.clip->sampleRate(), outputRate);
    // A null clip marks a finished shot. Removal waits until after the loop, since erasing inside
    // it would invalidate the iteration.
    if (!shot.Render(out, frames, step, gain * shot.volumeScale, false)) shot.clip = nullptr;
  }
  std::erase_if(oneShots_, [](const AudioVoice& v) { return !v.clip; });
}

void AudioSource::OnEnable() {
  runtime().GetSystem<AudioSystem>().Register(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // FindSystem can give null, so a source that is disabled when there is no AudioSystem just skips
  // this step.
  if (auto* system = runtime().FindSystem<AudioSystem>()) system->Unregister(*this);
}

}  // namespace engine
