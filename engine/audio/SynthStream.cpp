/*
 * Serves reads from a map of finished blocks that one worker thread fills. Work runs the measuring
 * pass, publishes the scale, the echo snapshots and the opening blocks, then makes whatever
 * NextWanted names; readers steer it through readAt_ and urgent_. A single mutex guards this
 * shared state, and changed_ wakes both sides. If no worker runs, readers make the blocks
 * themselves in WaitFor. Blocks are stored unscaled, and Read applies the scale as it copies.
 */
#include "engine/audio/SynthStream.h"

#include <algorithm>
#include <system_error>

namespace engine {
namespace {
// Blocks held at most (beyond the ones being read and wanted next): one behind the place
// read, the ones ahead, and one for a second reader elsewhere.
constexpr size_t kCapacity = SynthStream::kBlocksAhead + 3;
}  // namespace

SynthStream::SynthStream(SynthRenderer renderer) : renderer_(std::move(renderer)) {}

SynthStream::~SynthStream() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock, so the worker can't miss it between testing its condition and going to
    // sleep. A running Measure or MakeBlock polls the flag without the lock.
    cancel_ = true;
    changed_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
}

int SynthStream::MeasureWorkers() {
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound.
  return static_cast<int>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, 4u));
}

bool SynthStream::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

size_t SynthStream::blocksHeld() const {
  std::lock_guard lock(mutex_);
  return blocks_.size();
}

void SynthStream::Prepare() {
  std::lock_guard lock(mutex_);
  if (!started_) StartLocked();
}

// The caller holds mutex_. Work locks it first, so the new thread can't clear workerRunning_
// before it is set here.
void SynthStream::StartLocked() {
  started_ = true;
  try {
    worker_ = std::thread(&SynthStream::Work, this);
    workerRunning_ = true;
  } catch (const std::system_error&) {
    // No thread to be had: each read makes what it needs itself.
    workerRunning_ = false;
  }
}

void SynthStream::Expect(int64_t frame) {
  std::lock_guard lock(mutex_);
  if (!started_ || frame < 0 || frame >= renderer_.frames()) return;
  // Only the place changes. Blocks already held stay until DropFarBlocks needs room.
  readAt_ = frame / renderer_.blockFrames();
  changed_.notify_all();
}

bool SynthStream::KeepsAll() const {
  // With blocks of two seconds and a capacity of 5, this covers clips of up to ten seconds.
  return static_cast<size_t>(renderer_.blockCount()) <= kCapacity;
}

// Called with mutex_ held, so readers see the scale, the snapshots and the first blocks appear
// together with measured_.
void SynthStream::Publish(SynthRenderer::Survey survey, std::vector<std::vector<float>> first) {
  scale_ = survey.scale;
  snapshots_ = std::move(survey.snapshots);
  for (size_t i = 0; i < first.size(); ++i)
    blocks_.emplace(static_cast<int64_t>(i),
                    std::make_shared<const std::vector<float>>(std::move(first[i])));
  measured_ = true;
  changed_.notify_all();
}

void SynthStream::Work() {
  std::unique_lock lock(mutex_);
  // ReadAll may have published the results before starting this thread; then the pass is not
  // repeated.
  if (!measured_) {
    // Measuring and making blocks run unlocked, so that readers can still take finished blocks and
    // move readAt_.
    lock.unlock();
    std::vector<std::vector<float>> first;
    const int64_t keep = KeepsAll() ? renderer_.blockCount() : kBlocksAhead + 1;
    auto survey = renderer_.Measure(MeasureWorkers(), keep, first, &cancel_);
    lock.lock();
    if (survey) Publish(std::move(*survey), std::move(first));
  }
  while (measured_ && !cancel_) {
    // A short clip is held whole from now on: nothing is left to make.
    if (KeepsAll() && blocks_.size() == static_cast<size_t>(renderer_.blockCount())) break;
    changed_.wait(lock, [&] { return cancel_ || NextWanted(); });
    if (cancel_) break;
    // Has a value: the lock has been held since the wait saw one.
    const int64_t index = *NextWanted();
    lock.unlock();
    std::vector<float> samples;
    const bool made = MakeBlock(index, samples);
    lock.lock();
    if (!made) break;
    blocks_[index] = std::make_shared<const std::vector<float>>(std::move(samples));
    DropFarBlocks();
    changed_.notify_all();
  }
  // Wakes readers still waiting in WaitFor, which must now make their block or give up.
  workerRunning_ = false;
  changed_.notify_all();
}

bool SynthStream::MakeBlock(int64_t index, std::vector<float>& out) {
  // Making blocks in sequence finds the echo state already in place. After a jump to block 7, the
  // state noted for block 4 is loaded and blocks 4, 5 and 6 are skipped over, so a jump costs at
  // most kSnapshotEvery - 1 extra blocks.
  if (echoAt_ != index) {
    // From the echo state noted at or before the block, over the blocks in between.
    const int64_t snapshot = index / SynthRenderer::kSnapshotEvery;
    if (static_cast<size_t>(snapshot) < snapshots_.size()) {
      echo_ = snapshots_[static_cast<size_t>(snapshot)];
      echoAt_ = snapshot * SynthRenderer::kSnapshotEvery;
    } else {
      echo_ = renderer_.Silence();
      echoAt_ = 0;
    }
    for (; echoAt_ < index; ++echoAt_) renderer_.SkipBlock(echoAt_, echo_, &cancel_);
  }
  SynthRenderer::DryBlock block;
  renderer_.MakeDry(index, block, &cancel_);
  if (cancel_) {
    // The skipping or the dry block may have been cut short, so the echo state no longer fits any
    // block.
    echoAt_ = -1;
    return false;
  }
  renderer_.AddEchoes(block, echo_);
  echoAt_ = index + 1;
  out = std::move(block.mix);
  return true;
}

std::optional<int64_t> SynthStream::NextWanted() const {
  if (!measured_) return std::nullopt;
  // A waiting reader comes first, even when its block lies far from readAt_.
  if (urgent_ && !blocks_.count(*urgent_)) return urgent_;
  // Nearest first: with readAt_ at 10 the order is 10, 11, 12, ending early at the clip's last
  // block.
  const int64_t end = std::min(renderer_.blockCount(), readAt_ + kBlocksAhead + 1);
  for (int64_t k = std::max<int64_t>(readAt_, 0); k < end; ++k)
    if (!blocks_.count(k)) return k;
  return std::nullopt;
}

void SynthStream::DropFarBlocks() {
  if (KeepsAll()) return;
  // Must cover everything NextWanted can ask for; otherwise the worker would drop a block and make
  // it again without end.
  auto wanted = [&](int64_t k) {
    return (urgent_ && k == *urgent_) || (k >= readAt_ - 1 && k <= readAt_ + kBlocksAhead);
  };
  while (blocks_.size() > kCapacity) {
    // The oldest block behind the reader first, else the farthest one ahead.
    auto victim = blocks_.begin();
    // With readAt_ at 10, blocks 7 to 12 lose block 7. After a jump back to 2, block 2 is wanted,
    // so the highest one goes instead. If both ends are wanted, the map may stay over its
    // capacity.
    if (wanted(victim->first)) victim = std::prev(blocks_.end());
    if (wanted(victim->first)) return;
    blocks_.erase(victim);
  }
}

SynthStream::Block SynthStream::WaitFor(int64_t index, std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (measured_)
      if (auto it = blocks_.find(index); it != blocks_.end()) return it->second;
    if (!workerRunning_) {
      // Nobody else makes samples: this reader does, holding the lock.
      if (!measured_) {
        std::vector<std::vector<float>> first;
        const int64_t keep = KeepsAll() ? renderer_.blockCount() : kBlocksAhead + 1;
        auto survey = renderer_.Measure(MeasureWorkers(), keep, first, &cancel_);
        // Only a cancelled pass gives no survey; Read then stops, leaving silence for the rest.
        if (!survey) return nullptr;
        Publish(std::move(*survey), std::move(first));
      } else {
        std::vector<float> samples;
        if (!MakeBlock(index, samples)) return nullptr;
        blocks_[index] = std::make_shared<const std::vector<float>>(std::move(samples));
        DropFarBlocks();
      }
      // Looks again: the measuring pass keeps only the opening blocks, so the wanted one may still
      // have to be made.
      continue;
    }
    // Set anew after each wake-up, since another reader may have put its own block here or cleared
    // it on leaving.
    urgent_ = index;
    changed_.notify_all();
    changed_.wait(lock);
  }
}

std::vector<float> SynthStream::ReadAll() {
  std::vector<float> all(static_cast<size_t>(renderer_.frames() * renderer_.channels()));
  std::unique_lock lock(mutex_);
  if (started_) {
    // Read locks the mutex itself, and it can't be locked twice by one thread.
    lock.unlock();
    Read(0, renderer_.frames(), all.data());
    return all;
  }
  // The measuring pass makes every block anyway: keep them all this once.
  started_ = true;
  std::vector<std::vector<float>> blocks;
  auto survey = renderer_.Measure(MeasureWorkers(), renderer_.blockCount(), blocks, &cancel_);
  if (!survey) return all;
  auto at = all.begin();
  for (const auto& block : blocks) {
    if (survey->scale) {
      const float scale = *survey->scale;
      at = std::transform(block.begin(), block.end(), at, [scale](float v) { return v * scale; });
    } else {
      at = std::copy(block.begin(), block.end(), at);
    }
  }
  // Trimmed to what Work would have kept, so a long clip isn't held whole afterwards.
  blocks.resize(std::min<size_t>(blocks.size(), KeepsAll() ? blocks.size() : kBlocksAhead + 1));
  Publish(std::move(*survey), std::move(blocks));
  // Comes after Publish, so that the worker starts with the clip already measured.
  StartLocked();
  return all;
}

void SynthStream::Read(int64_t from, int64_t count, float* out) {
  const auto channels = static_cast<int64_t>(renderer_.channels());
  if (count <= 0) return;
  // Frames outside the clip, and those left unread after a cancel, stay at zero.
  std::fill(out, out + count * channels, 0.0f);
  const int64_t first = std::max<int64_t>(from, 0);
  const int64_t last = std::min(from + count, renderer_.frames());
  if (first >= last) return;
  const int64_t blockFrames = renderer_.blockFrames();

  std::unique_lock lock(mutex_);
  if (!started_) StartLocked();
  readAt_ = first / blockFrames;
  changed_.notify_all();
  for (int64_t k = first / blockFrames; k * blockFrames < last; ++k) {
    if (k != readAt_) {
      readAt_ = k;  // a long read: the worker goes on ahead of it
      changed_.notify_all();
    }
    const Block block = WaitFor(k, lock);
    if (!block) return;  // cancelled: the clip is going away
    const int64_t blockStart = k * blockFrames;
    // The part of this block that was asked for: 1000 frames from 88000 take 200 frames from block
    // 0 and 800 from block 1. `dst` counts from `from`, not `first`, so a read starting before the
    // clip keeps its leading silence.
    const int64_t a = std::max(first, blockStart), b = std::min(last, blockStart + blockFrames);
    const float* src = block->data() + (a - blockStart) * channels;
    float* dst = out + (a - from) * channels;
    const int64_t values = (b - a) * channels;
    if (scale_) {
      const float scale = *scale_;
      for (int64_t i = 0; i < values; ++i) dst[i] = src[i] * scale;
    } else {
      std::copy(src, src + values, dst);
    }
  }
  urgent_.reset();
  DropFarBlocks();
}

}  // namespace engine
