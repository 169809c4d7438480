#pragma once
// The figures and end state of one run of the track workload, and their text forms: a
// line for people and a line of key=value pairs that a parent process reads back.
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/FrameProfile.h"

#include "bench/track/TrackSetup.h"

namespace kestrel::bench {

struct TrackRunResult {
  TrackSetup setup;
  size_t objects = 0;
  /// Making the scene's objects and components, milliseconds.
  double buildMs = 0.0;
  /// From the process start (or the given start) to the end of the first frame, ms.
  double firstFrameMs = 0.0;
  /// Average over the measured frames (after the first), microseconds.
  double usPerFrame = 0.0;
  /// Peak resident memory of the process, kilobytes.
  long maxRssKb = 0;
  /// Average microseconds per measured frame in each phase of the frame.
  std::array<double, engine::FrameProfile::kPhaseCount> phaseUs{};
  int pickups = 0;
  int obstacleHits = 0;
  int jumps = 0;
  float finalZ = 0.0f;
  /// The processor the run ended on: on a shared machine one core can be half as fast as
  /// another for the same run, and this tells the two apart.
  int cpu = -1;

  /// Same end state (counts, and z to the printed precision).
  bool SameEndState(const TrackRunResult& other) const;
  std::string EndState() const;
  std::string HumanLine() const;
  std::string KeyValueLine() const;
  static std::optional<TrackRunResult> FromKeyValueLine(const std::string& line);
};

}  // namespace kestrel::bench
