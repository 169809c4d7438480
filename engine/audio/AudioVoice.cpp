/*
 * Resamples a clip into a stereo mix by linear interpolation while keeping a fixed-point read
 * position. Step turns the pitch and the two sample rates into a position increment. Render adds
 * that increment for each output frame, or hands the whole distance to Advance when nothing would
 * be heard. Both paths wrap or rewind the position alike, so a silent voice ends up where a heard
 * one would.
 */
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
  // The negated comparison also catches a NaN pitch, which then holds the position.
  if (!(pitch > 0.0f) || clipRate <= 0 || outputRate <= 0) return 0;
  const double rate = std::min(pitch, kMaximumPitch) * static_cast<double>(clipRate) / outputRate;
  // A 22050 Hz clip at pitch 1 into 44100 Hz output has rate 0.5, so the step is 2147483648, half
  // of one frame.
  return static_cast<uint64_t>(std::llround(rate * kOne));
}

bool AudioVoice::Advance(uint64_t distance, bool loop) {
  const uint64_t end = clip ? static_cast<uint64_t>(clip->samples()) << kFractionBits : 0;
  // An empty clip has no length to wrap by: a looping voice counts as still playing, any other as
  // finished.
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
  const bool stereo = c.channels() == 2;
  const int64_t channels = stereo ? 2 : 1;
  if (position >= end) {  // set to the very end
    if (!loop) {
      position = 0;
      return false;
    }
    position %= end;
  }
  int done = 0;
  while (done < frames) {
    // The output frames up to the clip's end (all of them when the position holds), and
    // the clip frames they read: from the first one's to the one after the last one's.
    int64_t run = frames - done;
    // Rounded up, so that the run's last frame still starts before the end: with 2.5 steps left,
    // three frames are made. A zero step must not reach the division.
    if (step > 0)
      run = std::min<int64_t>(run, static_cast<int64_t>((end - position + step - 1) / step));
    const auto first = static_cast<int64_t>(position >> kFractionBits);
    const auto last =
        static_cast<int64_t>((position + step * static_cast<uint64_t>(run - 1)) >> kFractionBits);
    // The bound is exclusive, hence + 2 to include the neighbour that the last frame interpolates
    // towards.
    const int64_t upto = std::min(last + 2, length);
    span_.resize(static_cast<size_t>((upto - first) * channels));
    c.Read(first, upto - first, span_.data());
    // Past the last frame a looping clip goes on with its first.
    float wrap[2] = {0.0f, 0.0f};
    if (loop && last + 1 >= length) c.Read(0, 1, wrap);
    const float* data = span_.data();
    float* o = out + static_cast<ptrdiff_t>(done) * 2;
    for (int64_t i = 0; i < run; ++i) {
      const int64_t index = static_cast<int64_t>(position >> kFractionBits) - first;
      const float frac = static_cast<float>((position & kFractionMask) / kOne);
      // Beyond the last clip frame the neighbour comes from wrap, which stays zero without
      // looping, so the clip fades out over its final frame.
      const bool nextInside = index + first + 1 < length;
      if (stereo) {
        const float l0 = data[index * 2], r0 = data[index * 2 + 1];
        const float l1 = nextInside ? data[(index + 1) * 2] : wrap[0];
        const float r1 = nextInside ? data[(index + 1) * 2 + 1] : wrap[1];
        o[i * 2] += (l0 + (l1 - l0) * frac) * gain;
        o[i * 2 + 1] += (r0 + (r1 - r0) * frac) * gain;
      } else {
        const float v0 = data[index];
        const float v1 = nextInside ? data[index + 1] : wrap[0];
        const float v = (v0 + (v1 - v0) * frac) * gain;
        o[i * 2] += v;
        o[i * 2 + 1] += v;
      }
      position += step;
    }
    done += static_cast<int>(run);
    if (position >= end) {
      if (!loop) {
        position = 0;
        return false;
      }
      // The modulo keeps the overshoot past the end, so repeated loops do not drift.
      position %= end;
    }
  }
  return true;
}

}  // namespace engine
