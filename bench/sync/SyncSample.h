#pragma once
// What the music-sync benchmark notes at the end of every frame.
#include <cstdint>

namespace kestrel::bench {

struct SyncSample {
  uint64_t frame = 0;
  /// The runner's z, and its front (the largest z of its collider).
  double z = 0.0;
  double front = 0.0;
  /// The song's playback position in whole sample frames of its clip, and whether it plays.
  int64_t songFrames = 0;
  bool songPlaying = false;
  bool running = false;
  float timeScale = 1.0f;
};

}  // namespace kestrel::bench
