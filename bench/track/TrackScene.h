#pragma once
// Builds the track workload in code into a runtime's active scene.
//
// Ground tiles, obstacles and coins along +z over the track's length, fifty spinners
// beside it, the character at the start and a camera following it.
#include <cstddef>

#include "bench/track/TrackSetup.h"
#include "engine/core/Runtime.h"

namespace kestrel::bench {

class TrackRunner;

class TrackScene {
 public:
  /// Layer of the obstacles: the character's controller does not collide with it.
  static constexpr const char* kObstacleLayer = "Obstacles";
  static constexpr int kSpinners = 50;

  /// Builds the scene; the character's runner (nullptr without a character).
  static TrackRunner* Build(engine::Runtime& runtime, const TrackSetup& setup);
  /// Objects the scene of `setup` holds.
  static size_t ObjectCount(const TrackSetup& setup);
};

}  // namespace kestrel::bench
