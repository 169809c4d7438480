/*
 * Holds a sound either as samples in memory or as a stream that makes them on demand, behind one
 * set of calls. Read and ReadAll use stream_ if there is one and data_ otherwise. Length, rate and
 * channel count are fixed at construction, so asking for them never touches the stream.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthStream.h"
#include "engine/core/Runtime.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int sampleRate, std::vector<float> data)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      data_(std::move(data)) {
  // Keeps whole frames only: five values in stereo give two frames and the fifth value is cut, so
  // that Read can copy by frame.
  frames_ = static_cast<int64_t>(data_.size()) / channels_;
  data_.resize(static_cast<size_t>(frames_ * channels_));
}

AudioClip::AudioClip(std::string name, std::shared_ptr<SynthStream> stream)
    : name_(std::move(name)), stream_(std::move(stream)) {
  if (!stream_) return;
  channels_ = stream_->channels() == 2 ? 2 : 1;
  sampleRate_ = stream_->rate() > 0 ? stream_->rate() : 44100;
  frames_ = std::max<int64_t>(0, stream_->frames());
}

AudioClip::~AudioClip() = default;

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

void AudioClip::Prepare() const {
  if (stream_) stream_->Prepare();
}

void AudioClip::Expect(int64_t frame) const {
  if (stream_) stream_->Expect(frame);
}

void AudioClip::Read(int64_t from, int64_t count, float* out) const {
  if (count <= 0) return;
  if (stream_) {
    stream_->Read(from, count, out);
    return;
  }
  // With ten frames held, from = -2 and count = 5 give first = 0 and last = 3: two frames stay
  // silent and three are copied behind them.
  const int64_t first = std::clamp<int64_t>(from, 0, frames_);
  const int64_t last = std::clamp<int64_t>(from + count, first, frames_);
  std::fill(out, out + count * channels_, 0.0f);
  std::copy(data_.begin() + first * channels_, data_.begin() + last * channels_,
            out + (first - from) * channels_);
}

std::vector<float> AudioClip::ReadAll() const {
  return stream_ ? stream_->ReadAll() : data_;
}

float AudioClip::Value(int64_t frame, int channel) const {
  if (frame < 0 || frame >= frames_) return 0.0f;
  float values[2] = {0.0f, 0.0f};
  Read(frame, 1, values);
  // In a mono clip channel 1 gives the same value as channel 0.
  return values[std::clamp(channel, 0, channels_ - 1)];
}

}  // namespace engine
