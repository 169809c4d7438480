#pragma once
// The samples of a synthesized clip, made as they are read: a worker thread measures the
// clip once (its loudness scale needs every block), then keeps a few blocks ready ahead of
// the place last read and lets go of those behind it.
//
// Nothing is made before the first Prepare() or Read(), so a run that only counts playback
// positions never makes a sample. Reads wait for what is not ready yet, and give the same
// samples whatever the order and size of the reads.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/SynthRenderer.h"

namespace engine {

class SynthStream {
 public:
  /// Blocks made ahead of the one last read.
  static constexpr int64_t kBlocksAhead = 2;

  explicit SynthStream(SynthRenderer renderer);
  ~SynthStream();
  SynthStream(const SynthStream&) = delete;
  SynthStream& operator=(const SynthStream&) = delete;

  /// Starts making samples on the worker, so that the first read finds them sooner.
  void Prepare();
  /// The next read will be near `frame` (a jump): once making has begun, the worker moves
  /// there without waiting for the read.
  void Expect(int64_t frame);
  /// Interleaved frames [from, from + count) into `out`; frames outside the clip are
  /// silence.
  void Read(int64_t from, int64_t count, float* out);
  /// The whole clip; before anything else is read, in one pass (tests and tools).
  std::vector<float> ReadAll();

  int channels() const { return renderer_.channels(); }
  int rate() const { return renderer_.rate(); }
  int64_t frames() const { return renderer_.frames(); }
  /// Blocks held in memory now.
  size_t blocksHeld() const;
  /// Sample frames one block holds.
  int64_t blockFrames() const { return renderer_.blockFrames(); }
  /// The measuring has begun (by Prepare or a read).
  bool started() const;

 private:
  using Block = std::shared_ptr<const std::vector<float>>;

  void StartLocked();
  void Work();
  /// Takes in what Measure() found and the first blocks it kept.
  void Publish(SynthRenderer::Survey survey, std::vector<std::vector<float>> first);
  /// Makes block `index` from the echo state it needs; false when cancelled.
  bool MakeBlock(int64_t index, std::vector<float>& out);
  /// The block to make next, if any.
  std::optional<int64_t> NextWanted() const;
  bool KeepsAll() const;
  void DropFarBlocks();
  Block WaitFor(int64_t index, std::unique_lock<std::mutex>& lock);
  static int MeasureWorkers();

  const SynthRenderer renderer_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  bool started_ = false;
  bool measured_ = false;
  bool workerRunning_ = false;
  std::optional<float> scale_;
  std::vector<SynthRenderer::EchoState> snapshots_;
  std::map<int64_t, Block> blocks_;
  int64_t readAt_ = 0;             ///< block of the latest read
  std::optional<int64_t> urgent_;  ///< a block a reader waits for

  // Used by whoever makes blocks (the worker, or a reader when there is no worker): the
  // echo state at the start of block `echoAt_`.
  SynthRenderer::EchoState echo_;
  int64_t echoAt_ = -1;
};

}  // namespace engine
