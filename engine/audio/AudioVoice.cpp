#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kOne = static_cast<double>(uint64_t{1} << AudioVoice::kFractionBits);
constexpr uint64_t kFractionMask = (uint64_t{1} << AudioVoice::kFractionBits) - 1;
constexpr float kMaximumPitch = 16.0f;
}  // namespace

uint64_t AudioVoice::Step(float pitch, int clipRate, int outputRate) {
  if (!(pitch > 0.0f) || clipRate <= 0 || outputRate <= 0) return 0;
  const double rate = std::min(pitch, kMaximumPitch) * static_cast<double>(clipRate) / outputRate;
  return static_cast<uint64_t>(std::llround(rate * kOne));
}

bool AudioVoice::Advance(uint64_t distance, bool loop) {
  const uint64_t end = clip ? static_cast<uint64_t>(clip->samples()) << kFractionBits : 0;
  if (end == 0) {
    position = 0;
    return loop;
  }
  position += distance;
  if (position < end) return true;
  if (loop) {
    position %= end;
    return true;
  }
  position = 0;
  return false;
}

bool AudioVoice::Render(float* out, int frames, uint64_t step, float gain, bool loop) {
  if (frames <= 0) return true;
  if (!out || gain <= 0.0f || !clip || clip->empty())
    return Advance(step * static_cast<uint64_t>(frames), loop);

  const AudioClip& c = *clip;
  const int64_t length = c.samples();
  const uint64_t end = static_cast<uint64_t>(length) << kFractionBits;
  const float* data = c.data().data();
  const bool stereo = c.channels() == 2;
  if (position >= end) {  // set to the very end
    if (!loop) {
      position = 0;
      return false;
    }
    position %= end;
  }
  for (int i = 0; i < frames; ++i) {
    const int64_t index = static_cast<int64_t>(position >> kFractionBits);
    const float frac = static_cast<float>((position & kFractionMask) / kOne);
    int64_t next = index + 1;
    const bool nextInside = next < length || loop;
    if (next >= length) next = 0;
    if (stereo) {
      const float l0 = data[index * 2], r0 = data[index * 2 + 1];
      const float l1 = nextInside ? data[next * 2] : 0.0f;
      const float r1 = nextInside ? data[next * 2 + 1] : 0.0f;
      out[i * 2] += (l0 + (l1 - l0) * frac) * gain;
      out[i * 2 + 1] += (r0 + (r1 - r0) * frac) * gain;
    } else {
      const float v0 = data[index];
      const float v1 = nextInside ? data[next] : 0.0f;
      const float v = (v0 + (v1 - v0) * frac) * gain;
      out[i * 2] += v;
      out[i * 2 + 1] += v;
    }
    position += step;
    if (position >= end) {
      if (!loop) {
        position = 0;
        return false;
      }
      position %= end;
    }
  }
  return true;
}

}  // namespace engine
