#pragma once
// The frame's clock, as components read it.
#include <cstdint>

namespace engine {

struct Time {
  /// Game frame time: real frame time x time scale (0 while the game is held), seconds.
  float deltaTime = 0.0f;
  /// Real frame time (capped at maximumDeltaTime), seconds.
  float unscaledDeltaTime = 0.0f;
  /// 1 is normal play, 0 holds the game. Kept across scene loads.
  float timeScale = 1.0f;
  /// The cap on one frame's real length; a long stall never becomes a huge step.
  float maximumDeltaTime = 1.0f / 3.0f;
  /// Game time since the program started, seconds.
  double time = 0.0;
  /// Real time since the program started, seconds.
  double unscaledTime = 0.0;
  /// Game time since the active scene was loaded, seconds.
  double timeSinceLevelLoad = 0.0;
  /// Frames begun so far; the first frame is 1.
  uint64_t frameCount = 0;
};

}  // namespace engine
