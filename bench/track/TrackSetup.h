#pragma once
// What one run of the track workload builds and plays.
namespace kestrel::bench {

struct TrackSetup {
  /// Track length along +z (units); 0 makes no ground, obstacles or coins.
  int length = 1000;
  /// Frames measured at the fixed step, after the first frame.
  int frames = 3000;
  /// Without the character the run measures the frame loop's own cost.
  bool character = true;
};

}  // namespace kestrel::bench
