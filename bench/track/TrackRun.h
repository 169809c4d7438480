#pragma once
// One run of the track workload in this process: build the scene in a fresh runtime, play
// the first frame (which ends the load), then the measured frames, headless at 1/60 s.
#include <chrono>

#include "bench/track/TrackRunResult.h"
#include "bench/track/TrackSetup.h"

namespace kestrel::bench {

class TrackRun {
 public:
  static constexpr float kStep = 1.0f / 60.0f;

  /// `started` is when the process began (the first frame's time counts from there).
  static TrackRunResult Play(const TrackSetup& setup,
                             std::chrono::steady_clock::time_point started);
};

}  // namespace kestrel::bench
