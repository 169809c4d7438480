#pragma once
// Where a frame's time goes: microseconds spent in each of its phases.
//
// The runtime times one frame in kSampleEvery (the first after a Reset among them) and adds
// its phases to running sums: the eleven clock reads of a timed frame each hold the processor
// up, so timing every frame (or even one in eight) cost a small frame a tenth of its time.
// Reading the sums costs nothing; the means are per timed frame.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

/// The phases of a frame, in the order they run.
enum class FramePhase : uint8_t {
  Input,       ///< clock, input, focus, the systems' input steps
  Start,       ///< start steps of newly active components
  Physics,     ///< trigger entries and exits (only while game time runs)
  Update,      ///< per-frame steps
  Routines,    ///< background loads polled, routines and deferred calls that are due
  LateUpdate,  ///< late per-frame steps
  Animation,
  Audio,
  Render,
  EndOfFrame,  ///< removals, a requested scene load, the timed preferences write
  Count
};

class FrameProfile {
 public:
  static constexpr size_t kPhaseCount = static_cast<size_t>(FramePhase::Count);
  static constexpr uint32_t kSampleEvery = 64;

  /// The phase's name as tables print it ("input", "late update", ...).
  static std::string_view Name(FramePhase phase);

  /// Microseconds in `phase` summed over frames() frames.
  double totalMicros(FramePhase phase) const { return total_[Index(phase)]; }
  /// Microseconds in `phase` during the last frame.
  double lastMicros(FramePhase phase) const { return last_[Index(phase)]; }
  /// Microseconds per frame in `phase`, averaged over frames(); 0 before any frame.
  double MeanMicros(FramePhase phase) const;
  /// The whole frame, averaged.
  double MeanFrameMicros() const;
  /// The frames timed (one in kSampleEvery of those run).
  uint64_t frames() const { return frames_; }

  /// Starts the sums again (a benchmark after its warm-up).
  void Reset();

  // Filled by the runtime -------------------------------------------------------------
  /// Whether the frame about to run is one to time.
  bool TimeNextFrame() { return countdown_-- == 0 ? (countdown_ = kSampleEvery - 1, true) : false; }
  void Add(FramePhase phase, double micros) {
    last_[Index(phase)] = micros;
    total_[Index(phase)] += micros;
  }
  void EndFrame() { ++frames_; }

 private:
  static size_t Index(FramePhase phase) { return static_cast<size_t>(phase); }
  std::array<double, kPhaseCount> total_{};
  std::array<double, kPhaseCount> last_{};
  uint64_t frames_ = 0;
  uint32_t countdown_ = 0;  // frames until the next timed one
};

}  // namespace engine
