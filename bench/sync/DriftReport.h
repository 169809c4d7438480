#pragma once
// How far a level's runner and its song drift apart over a run.
//
// Drift, each frame the song plays: |z - (z0 + position × v)| over v, in milliseconds of
// song time, where z0 is the runner's z when the song's trigger fired (at the end of the
// frame before the song's first frame: the place the trigger step saw) and v the runner's
// units per second of song (its speed over the song's pitch).
#include <cstdint>
#include <string>
#include <vector>

#include "bench/sync/SyncSample.h"

namespace kestrel::bench {

struct DriftReport {
  bool songStarted = false;
  /// Frames from the first frame that ends with the runner inside the trigger to the first
  /// frame of the song.
  int64_t framesToStart = 0;
  /// Where the song's start lies after the place the runner first touched its trigger, in
  /// milliseconds of song time.
  double startMs = 0.0;
  /// Frames the song played, and the drift over them.
  size_t frames = 0;
  double largestMs = 0.0;
  double medianMs = 0.0;
  uint64_t largestFrame = 0;
  /// The runner was put back along the track (a respawn); the largest drift before and
  /// after the first time.
  bool respawned = false;
  /// Times the game was held (time scale 0) after the song had started: pauses, prompts.
  int holds = 0;
  double largestBeforeRespawnMs = 0.0;
  double largestAfterRespawnMs = 0.0;

  static DriftReport Of(const std::vector<SyncSample>& samples, double speed, double pitch,
                        int songRate, double triggerStart);
  /// One line for a person reading the benchmark's output.
  std::string Describe() const;
};

}  // namespace kestrel::bench
