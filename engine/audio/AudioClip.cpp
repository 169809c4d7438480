#include "engine/audio/AudioClip.h"

#include <chrono>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> data)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      data_(std::move(data)) {
  frames_ = static_cast<int64_t>(data_.size()) / channels_;
  data_.resize(static_cast<size_t>(frames_ * channels_));
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, int64_t frames,
                     std::shared_future<std::vector<float>> pcm)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      frames_(frames > 0 ? frames : 0),
      pending_(std::move(pcm)) {}

AudioClip::~AudioClip() {
  // A render left to the first read is not worth running now.
  if (pending_.valid() &&
      pending_.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
    pending_.wait();
}

const std::vector<float>& AudioClip::data() const {
  return pending_.valid() ? pending_.get() : data_;
}

std::shared_ptr<AudioClip> AudioClip::Load(Runtime& runtime, std::string_view name) {
  return runtime.GetSystem<AudioSystem>().LoadClip(name);
}

std::shared_ptr<AudioClip> AudioClip::Empty(std::string name) {
  return std::make_shared<AudioClip>(std::move(name), 1, 44100, std::vector<float>{});
}

std::shared_ptr<AudioClip> AudioClip::Named(std::string name) {
  auto clip = Empty(std::move(name));
  clip->unresolved_ = true;
  return clip;
}

float AudioClip::length() const {
  return static_cast<float>(static_cast<double>(frames_) / sampleRate_);
}

float AudioClip::Value(int64_t frame, int channel) const {
  if (frame < 0 || frame >= frames_) return 0.0f;
  const int c = channel < channels_ ? channel : channels_ - 1;
  return data()[static_cast<size_t>(frame * channels_ + c)];
}

}  // namespace engine
