#pragma once
// Makes the samples of a synthesized clip one block of frames at a time, from its notes
// laid out in frames, so a song never has to be held whole.
//
// A block's samples are the same bits whichever blocks were made before it and in which
// order: notes are worked out from their own start, and an echo carries over from block
// to block in an EchoState. The clip's loudness scale (normalising) needs every block once:
// Measure() makes them all, keeps the loudest value and notes the echo state now and then,
// so that playing from any place later needs only a few blocks of echo.
#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/audio/SynthInstrument.h"

namespace engine {

class SynthRenderer {
 public:
  struct Note {
    int64_t start = 0;   ///< first frame
    int64_t frames = 0;  ///< frames it sounds, release included
    double frequency = 0.0;
    double holdSeconds = 0.0;
    float velocity = 1.0f;
    uint32_t seed = 0;
  };
  /// One instrument's notes, in the order they are added up.
  struct Bus {
    SynthInstrument instrument;
    std::vector<Note> notes;
  };
  struct Plan {
    std::vector<Bus> buses;
    int rate = 44100;
    int channels = 1;
    int64_t frames = 0;
    double secondsPerBeat = 0.5;
    bool normalize = true;
    float peak = 0.8f;
  };
  /// What an echo remembers at a block's start: the last `delay` frames of each echoing
  /// instrument's own sound and of its echo.
  struct EchoState {
    std::vector<std::vector<float>> dry;
    std::vector<std::vector<float>> wet;
  };
  /// A block's samples before the echoes are added: the plain instruments mixed, and each
  /// echoing instrument on its own (mono).
  struct DryBlock {
    int64_t index = 0;
    std::vector<float> mix;
    std::vector<std::vector<float>> echoing;
  };
  struct Survey {
    /// Multiplies every sample; nullopt leaves them as they are.
    std::optional<float> scale;
    /// Echo states at the starts of blocks 0, kSnapshotEvery, 2 × kSnapshotEvery, ...
    std::vector<EchoState> snapshots;
  };

  /// Blocks between two echo snapshots.
  static constexpr int64_t kSnapshotEvery = 4;

  explicit SynthRenderer(Plan plan);

  int channels() const { return plan_.channels; }
  int rate() const { return plan_.rate; }
  int64_t frames() const { return plan_.frames; }
  int64_t blockFrames() const { return blockFrames_; }
  int64_t blockCount() const;
  /// Frames in block `index` (the last one may be short).
  int64_t FramesIn(int64_t index) const;

  /// The echo state before the first frame: silence.
  EchoState Silence() const;
  /// The first step of a block, which needs nothing from other blocks. Stops early (and
  /// leaves the block unfinished) once `cancel` is set.
  void MakeDry(int64_t index, DryBlock& out, const std::atomic<bool>* cancel = nullptr) const;
  /// The second step: adds the echoes to `dry.mix`, in block order; `echo` moves on to the
  /// next block's start. Afterwards `dry.mix` holds the block's samples, unscaled.
  void AddEchoes(DryBlock& dry, EchoState& echo) const;
  /// Moves `echo` over block `index` without making its other samples.
  void SkipBlock(int64_t index, EchoState& echo, const std::atomic<bool>* cancel = nullptr) const;
  /// Makes every block in order on up to `workers` threads (at least this one); `keep`
  /// receives the finished blocks below `keepBlocks`, unscaled. Nothing when cancelled.
  std::optional<Survey> Measure(int workers, int64_t keepBlocks,
                                std::vector<std::vector<float>>& keep,
                                const std::atomic<bool>* cancel = nullptr) const;
  /// The scale of a clip whose loudest value is `loudest`.
  std::optional<float> ScaleFor(float loudest) const;

 private:
  /// Frames of echo delay of an echoing bus; 0 when its echo is never heard.
  int64_t EchoDelay(const Bus& bus) const;

  Plan plan_;
  int64_t blockFrames_ = 0;
  /// Buses with an echo, in bus order: their notes are mixed apart, then added.
  std::vector<size_t> echoBuses_;
  /// Per bus and block: the notes sounding in the block, in adding order.
  std::vector<std::vector<std::vector<uint32_t>>> notesByBlock_;
};

}  // namespace engine
