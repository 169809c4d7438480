#pragma once
// One clip being played: a read position that moves through the clip at a playback rate.
//
// The position is fixed point (32 fractional bits of a sample frame), so advancing by N
// output frames at once lands exactly where N single steps would: playback positions are
// the same whether the mix is heard, written to a file, or only counted.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioVoice {
 public:
  static constexpr int kFractionBits = 32;

  /// Position step per output frame for a playback-rate factor (pitch); 0 holds.
  static uint64_t Step(float pitch, int clipRate, int outputRate);

  /// Adds `frames` stereo output frames times `gain` to `out` (interleaved L, R), or only
  /// advances when `out` is null or `gain` is 0. Returns false when a clip that does not
  /// loop ran out; the position is then back at the start.
  bool Render(float* out, int frames, uint64_t step, float gain, bool loop);

  /// Whole sample frames played.
  int64_t frame() const { return static_cast<int64_t>(position >> kFractionBits); }
  void SetFrame(int64_t frame) { position = static_cast<uint64_t>(frame) << kFractionBits; }

  std::shared_ptr<AudioClip> clip;
  uint64_t position = 0;
  float volumeScale = 1.0f;

 private:
  bool Advance(uint64_t distance, bool loop);

  std::vector<float> span_;  // the clip frames one Render reads
};

}  // namespace engine
