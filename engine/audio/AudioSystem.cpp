#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"

namespace engine {

KESTREL_SYSTEM(AudioSystem, SystemOrder::Audio);

AudioSystem::AudioSystem(Runtime& runtime) : library_(runtime.config().contentDir / "audio") {}

AudioSystem::~AudioSystem() {
  StopCapture();
  device_.Close();
}

void AudioSystem::SetDeviceEnabled(bool enabled) {
  deviceEnabled_ = enabled;
  if (!enabled) {
    device_.Close();
    return;
  }
  if (device_.isOpen()) return;
  std::string error;
  if (device_.Open(kSampleRate, error)) {
    library_.PrepareAll();
  } else if (!deviceWarned_) {
    deviceWarned_ = true;
    Log::EngineWarning("no audio device (" + error + "); sound is mixed silently");
  }
}

bool AudioSystem::StartCapture(const std::filesystem::path& path) {
  std::string error;
  if (capture_.Open(path, kSampleRate, error)) {
    library_.PrepareAll();
    return true;
  }
  Log::EngineError("audio capture: " + error);
  return false;
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(std::string_view name) {
  auto clip = library_.Load(name);
  if (heard()) clip->Prepare();
  return clip;
}

void AudioSystem::StopCapture() {
  capture_.Close();
}

// Registering and unregistering are constant time (a level enables thousands of coin
// sources at once); the list drops what left the next time it is needed.
void AudioSystem::Register(AudioSource& source) {
  if (source.registered_) return;
  // Before it counts as registered again: one that left in this frame is still listed.
  DropUnregistered();
  source.registered_ = true;
  sources_.push_back(std::static_pointer_cast<AudioSource>(source.shared_from_this()));
}

void AudioSystem::Unregister(AudioSource& source) {
  if (!source.registered_) return;
  source.registered_ = false;
  sourcesStale_ = true;
}

void AudioSystem::DropUnregistered() {
  if (!sourcesStale_) return;
  sourcesStale_ = false;
  std::erase_if(sources_, [&](const std::weak_ptr<AudioSource>& weak) {
    auto s = weak.lock();
    return !s || !s->registered_;
  });
}

void AudioSystem::OnAudio(float unscaledDt) {
  if (!(unscaledDt > 0.0f)) return;
  if (sources_.empty() && !heard()) {
    // A silent mix of nothing only keeps count: the frames are counted when next needed.
    pacedSeconds_ += unscaledDt;
    unsettled_ = true;
    buffer_.clear();
    return;
  }
  MixFrame(unscaledDt);
}

void AudioSystem::MixFrame(float unscaledDt) {
  Settle();
  // Whole frames covered by the real time so far; the fraction waits for the next frame.
  pacedSeconds_ += unscaledDt;
  const int64_t target = PacedFrames();
  const int64_t frames = target - pacedFrames_;
  pacedFrames_ = target;
  if (heard()) {
    buffer_.assign(static_cast<size_t>(std::max<int64_t>(frames, 0)) * 2, 0.0f);
    Mix(static_cast<int>(frames), buffer_.data());
    device_.Queue(buffer_.data(), static_cast<int>(frames));
    capture_.Write(buffer_.data(), static_cast<int>(frames));
  } else {
    buffer_.clear();
    Mix(static_cast<int>(frames), nullptr);
  }
}

int64_t AudioSystem::framesMixed() const {
  return unsettled_ ? framesMixed_ + PacedFrames() - pacedFrames_ : framesMixed_;
}

int64_t AudioSystem::PacedFrames() const {
  return static_cast<int64_t>(std::floor(pacedSeconds_ * kSampleRate));
}

void AudioSystem::Settle() {
  if (!unsettled_) return;
  unsettled_ = false;
  // The frames of the silent stretch, as its frames would have counted them one by one.
  const int64_t target = PacedFrames();
  framesMixed_ += target - pacedFrames_;
  pacedFrames_ = target;
}

void AudioSystem::Mix(int frames, float* out) {
  Settle();
  if (frames <= 0) return;
  framesMixed_ += frames;
  DropUnregistered();
  std::erase_if(sources_, [](const std::weak_ptr<AudioSource>& weak) { return weak.expired(); });
  const auto sources = sources_;  // a source's clip lookup may log; keep the list steady
  for (const auto& weak : sources)
    if (auto source = weak.lock()) {
      source->groupGain_ = source->mixGroup.empty() ? 1.0f : GroupVolume(source->mixGroup);
      source->Mix(out, frames, kSampleRate);
    }
  if (!out) return;
  const float master = std::clamp(masterVolume, 0.0f, 1.0f);
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

void AudioSystem::SetGroupVolume(const std::string& group, float volume) {
  // Not-a-number reads as silence rather than reaching the mix.
  groupVolumes_[group] = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioSystem::GroupVolume(const std::string& group) const {
  const auto it = groupVolumes_.find(group);
  return it == groupVolumes_.end() ? 1.0f : it->second;
}

}  // namespace engine
