/*
 * Renders a clip in blocks of two seconds, in two steps. MakeDry adds up the notes of a block and
 * needs no other block; AddEchoes then has to run in block order, because it reads an EchoState
 * and moves it on. The constructor sorts the notes by block, so that a block visits just the notes
 * sounding in it. Measure spreads the first step over helper threads and does the second on the
 * calling thread. The plan and the note lists stay unchanged after construction, so the threads
 * share them without a lock.
 */
#include "engine/audio/SynthRenderer.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine {
namespace {

// Relaxed order is enough: the flag only asks for an early stop and guards no other data.
bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

}  // namespace

SynthRenderer::SynthRenderer(Plan plan) : plan_(std::move(plan)) {
  // Anything but stereo becomes mono, so the rest of the code handles just 1 or 2 channels.
  plan_.channels = plan_.channels == 2 ? 2 : 1;
  // At least one frame, since block numbers come from dividing by this. The multiplication is done
  // in 64 bits.
  blockFrames_ = std::max<int64_t>(1, int64_t{2} * plan_.rate);
  for (size_t b = 0; b < plan_.buses.size(); ++b)
    if (plan_.buses[b].instrument.hasEcho()) echoBuses_.push_back(b);
  const int64_t blocks = blockCount();
  notesByBlock_.resize(plan_.buses.size());
  for (size_t b = 0; b < plan_.buses.size(); ++b) {
    auto& lists = notesByBlock_[b];
    lists.resize(static_cast<size_t>(blocks));
    const auto& notes = plan_.buses[b].notes;
    for (size_t n = 0; n < notes.size(); ++n) {
      const Note& note = notes[n];
      // Notes outside the clip are left out here, so the block numbers below start within the
      // lists.
      if (note.start < 0 || note.frames <= 0 || note.start >= plan_.frames) continue;
      const int64_t first = note.start / blockFrames_;
      // A note goes into every block it touches: at 44100 Hz a block is 88200 frames, so a note of
      // 500 frames from 88000 ends at 88499 and lands in blocks 0 and 1. The minimum cuts off
      // notes that ring past the clip's end. Lists keep the plan's order, as float sums depend on
      // the order of adding.
      const int64_t last = std::min(blocks - 1, (note.start + note.frames - 1) / blockFrames_);
      for (int64_t k = first; k <= last; ++k)
        lists[static_cast<size_t>(k)].push_back(static_cast<uint32_t>(n));
    }
  }
}

int64_t SynthRenderer::blockCount() const {
  // Rounds up, so a remainder gets a short block of its own.
  return (plan_.frames + blockFrames_ - 1) / blockFrames_;
}

int64_t SynthRenderer::FramesIn(int64_t index) const {
  const int64_t from = index * blockFrames_;
  // A block past the end has 0 frames.
  return std::clamp<int64_t>(plan_.frames - from, 0, blockFrames_);
}

int64_t SynthRenderer::EchoDelay(const Bus& bus) const {
  // The fraction of a frame is dropped: 0.75 beats at 0.5 seconds per beat and 44100 Hz is
  // 16537.5, giving 16537.
  const auto delay = static_cast<int64_t>(
      static_cast<size_t>(bus.instrument.echoDelay * plan_.secondsPerBeat * plan_.rate));
  // An echo as long as the clip, or none at all, is never heard.
  return delay > 0 && delay < plan_.frames ? delay : 0;
}

SynthRenderer::EchoState SynthRenderer::Silence() const {
  EchoState state;
  for (size_t b : echoBuses_) {
    // A delay of 0 leaves both histories empty, which AddEchoes takes as no echo; the entry must
    // still exist to keep the indices in step with echoBuses_.
    const auto delay = static_cast<size_t>(EchoDelay(plan_.buses[b]));
    state.dry.emplace_back(delay, 0.0f);
    state.wet.emplace_back(delay, 0.0f);
  }
  return state;
}

void SynthRenderer::MakeDry(int64_t index, DryBlock& out, const std::atomic<bool>* cancel) const {
  const int64_t from = index * blockFrames_;
  const int64_t count = FramesIn(index);
  const auto channels = static_cast<size_t>(plan_.channels);
  out.index = index;
  out.mix.assign(static_cast<size_t>(count) * channels, 0.0f);
  out.echoing.resize(echoBuses_.size());
  for (auto& bus : out.echoing) bus.assign(static_cast<size_t>(count), 0.0f);
  // Must come before the note lists are looked up: they have no entry for a block past the end.
  if (count == 0) return;
  size_t echoing = 0;
  for (size_t b = 0; b < plan_.buses.size(); ++b) {
    const Bus& bus = plan_.buses[b];
    // echoBuses_ is ascending, so one counter walking along with b is enough to match them.
    const bool apart = echoing < echoBuses_.size() && echoBuses_[echoing] == b;
    float* target = apart ? out.echoing[echoing].data() : out.mix.data();
    // Echoing buses are rendered in mono without pan; AddEchoes pans the sound and its echo
    // together.
    const int targetChannels = apart ? 1 : plan_.channels;
    for (uint32_t n : notesByBlock_[b][static_cast<size_t>(index)]) {
      if (Cancelled(cancel)) return;
      const Note& note = bus.notes[n];
      bus.instrument.RenderNote(target, targetChannels, note.start, from, from + count,
                                note.frequency, note.holdSeconds, note.velocity, note.seed,
                                plan_.rate);
    }
    if (apart) ++echoing;
  }
}

void SynthRenderer::AddEchoes(DryBlock& dry, EchoState& echo) const {
  const int64_t from = dry.index * blockFrames_;
  // The block's length is taken from the mix, so `mix` must have its full size even when it holds
  // only zeros.
  const auto count = static_cast<int64_t>(dry.mix.size()) / plan_.channels;
  std::vector<float> wet;
  for (size_t e = 0; e < echoBuses_.size(); ++e) {
    const SynthInstrument& inst = plan_.buses[echoBuses_[e]].instrument;
    std::vector<float>& own = dry.echoing[e];
    const auto delay = static_cast<int64_t>(echo.dry[e].size());
    if (delay > 0) {
      // wet[i] = mix × dry[i - delay] + feedback × wet[i - delay]; nothing before `delay`.
      wet.assign(static_cast<size_t>(count), 0.0f);
      // The histories cover the frames [from - delay, from), so this is the frame at their index
      // 0.
      const int64_t tailStart = from - delay;
      // Has to run upwards: with a delay shorter than the block, later frames read `wet` values
      // computed earlier in this loop. With from = 88200 and delay = 16537, frames t below 16537
      // read the history, and t = 16537 reads own[0] and wet[0].
      for (int64_t t = 0; t < count; ++t) {
        const int64_t i = from + t;
        if (i < delay) continue;
        const int64_t source = i - delay;
        const bool inBlock = source >= from;
        const auto at = static_cast<size_t>(inBlock ? source - from : source - tailStart);
        const float d = inBlock ? own[at] : echo.dry[e][at];
        const float w = inBlock ? wet[at] : echo.wet[e][at];
        wet[static_cast<size_t>(t)] = inst.echoMix * d + inst.echoFeedback * w;
      }
      // The last `delay` frames, for the next block.
      std::vector<float> nextDry(static_cast<size_t>(delay)), nextWet(static_cast<size_t>(delay));
      // A delay longer than the block keeps part of the old history: with a delay of 100000 and a
      // block of 88200, the first 11800 values come from there. This must happen before the echo
      // is added to `own`, or the next block would take the echo for dry sound and repeat it twice
      // over.
      for (int64_t x = 0; x < delay; ++x) {
        const int64_t frame = from + count - delay + x;
        const bool inBlock = frame >= from;
        const auto at = static_cast<size_t>(inBlock ? frame - from : frame - tailStart);
        nextDry[static_cast<size_t>(x)] = inBlock ? own[at] : echo.dry[e][at];
        nextWet[static_cast<size_t>(x)] = inBlock ? wet[at] : echo.wet[e][at];
      }
      echo.dry[e].swap(nextDry);
      echo.wet[e].swap(nextWet);
      for (int64_t t = 0; t < count; ++t)
        own[static_cast<size_t>(t)] += wet[static_cast<size_t>(t)];
    }
    if (plan_.channels == 2) {
      // Panning only turns down the far side: pan 0.5 gives left 0.5 and right 1, pan 0 leaves
      // both at 1.
      const float left = std::min(1.0f, 1.0f - inst.pan);
      const float right = std::min(1.0f, 1.0f + inst.pan);
      for (int64_t t = 0; t < count; ++t) {
        const auto i = static_cast<size_t>(t);
        dry.mix[i * 2] += own[i] * left;
        dry.mix[i * 2 + 1] += own[i] * right;
      }
    } else {
      for (int64_t t = 0; t < count; ++t)
        dry.mix[static_cast<size_t>(t)] += own[static_cast<size_t>(t)];
    }
  }
}

void SynthRenderer::SkipBlock(int64_t index, EchoState& echo,
                              const std::atomic<bool>* cancel) const {
  if (echoBuses_.empty()) return;
  // Only the echoing instruments: the plain ones leave no trace in the next block.
  DryBlock dry;
  dry.index = index;
  const int64_t from = index * blockFrames_;
  const int64_t count = FramesIn(index);
  // Stays silent, but AddEchoes needs its size to know the frame count.
  dry.mix.assign(static_cast<size_t>(count) * static_cast<size_t>(plan_.channels), 0.0f);
  dry.echoing.resize(echoBuses_.size());
  for (size_t e = 0; e < echoBuses_.size(); ++e) {
    const Bus& bus = plan_.buses[echoBuses_[e]];
    dry.echoing[e].assign(static_cast<size_t>(count), 0.0f);
    for (uint32_t n : notesByBlock_[echoBuses_[e]][static_cast<size_t>(index)]) {
      // Leaves `echo` where it was, at the start of this block, so a cancelled caller must not
      // count the block as passed.
      if (Cancelled(cancel)) return;
      const Note& note = bus.notes[n];
      bus.instrument.RenderNote(dry.echoing[e].data(), 1, note.start, from, from + count,
                                note.frequency, note.holdSeconds, note.velocity, note.seed,
                                plan_.rate);
    }
  }
  AddEchoes(dry, echo);
}

std::optional<float> SynthRenderer::ScaleFor(float loudest) const {
  // Silence has nothing to scale, and the negated test also catches NaN. Without normalising, only
  // clips above 1 are turned down: 1.25 gives 0.8, while 0.9 gives no scale. Normalising to a peak
  // of 0.8 turns a loudest value of 0.4 into a scale of 2.
  if (!(loudest > 0.0f) || !(plan_.normalize || loudest > 1.0f)) return std::nullopt;
  return (plan_.normalize ? plan_.peak : 1.0f) / loudest;
}

std::optional<SynthRenderer::Survey> SynthRenderer::Measure(int workers, int64_t keepBlocks,
                                                            std::vector<std::vector<float>>& keep,
                                                            const std::atomic<bool>* cancel) const {
  const int64_t blocks = blockCount();
  Survey survey;
  EchoState echo = Silence();
  float loudest = 0.0f;
  keep.clear();

  // Helpers make dry blocks ahead, a few at a time; this thread adds the echoes in order.
  std::mutex mutex;
  std::condition_variable changed;
  // Keyed by block, because helpers may finish out of order.
  std::map<int64_t, DryBlock> made;
  int64_t next = 0, taken = 0;
  bool stop = false;
  // Limits the dry blocks in memory: with 4 workers, no block is begun that lies 5 or more past
  // the one this thread needs next.
  const int64_t inFlight = std::max(1, workers) + 1;
  auto help = [&] {
    for (;;) {
      int64_t index = 0;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || next >= blocks || next < taken + inFlight; });
        if (stop || next >= blocks) return;
        index = next++;
      }
      DryBlock block;
      MakeDry(index, block, cancel);
      std::lock_guard lock(mutex);
      // A cancelled block is handed over too, unfinished, because the calling thread may be
      // waiting for exactly this index.
      made.emplace(index, std::move(block));
      changed.notify_all();
    }
  };
  std::vector<std::thread> helpers;
  try {
    for (int i = 0; i < workers && i < blocks; ++i) helpers.emplace_back(help);
  } catch (const std::system_error&) {
    // Fewer threads to be had: those running (or this one alone) make the blocks.
  }

  for (int64_t k = 0; k < blocks && !Cancelled(cancel); ++k) {
    DryBlock block;
    if (helpers.empty()) {
      MakeDry(k, block, cancel);
    } else {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return made.count(k) > 0; });
      block = std::move(made.at(k));
      made.erase(k);
      // Moves the helpers' window on by one block; they may be asleep waiting for that.
      taken = k + 1;
      changed.notify_all();
    }
    // The block may have been cut short, so it must not reach the echo state or the loudness.
    if (Cancelled(cancel)) break;
    // Taken before AddEchoes, which moves the state on to the start of block k + 1.
    if (k % kSnapshotEvery == 0) survey.snapshots.push_back(echo);
    AddEchoes(block, echo);
    for (float v : block.mix) loudest = std::max(loudest, std::abs(v));
    if (k < keepBlocks) keep.push_back(std::move(block.mix));
  }
  {
    std::lock_guard lock(mutex);
    stop = true;
    changed.notify_all();
  }
  // The helpers use this function's local variables, so they have to end before it returns,
  // cancelled or not.
  for (auto& t : helpers) t.join();
  if (Cancelled(cancel)) return std::nullopt;
  survey.scale = ScaleFor(loudest);
  return survey;
}

}  // namespace engine
