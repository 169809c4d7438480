#pragma once
// Pseudo-random numbers from a Mersenne Twister. The engine has one shared generator,
// seeded from the clock at start or by a fixed seed for replays; the draws of a seed are
// the same on every platform, since no standard-library distribution is used.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  /// Seeded from the clock.
  Random();
  explicit Random(uint32_t seed);

  /// The engine's generator, used by the game.
  static Random& Shared();

  void Seed(uint32_t seed);
  /// The seed last given, or taken from the clock.
  uint32_t CurrentSeed() const { return seed_; }

  /// Uniform in [0, 1], both ends included.
  float Value();
  /// Uniform in [min, max], both ends included; the order of the ends does not matter.
  float Range(float min, float max);
  /// Uniform over min .. maxExclusive - 1; an empty range (maxExclusive <= min) gives min.
  int Range(int min, int maxExclusive);

  static uint32_t ClockSeed();

 private:
  std::mt19937 generator_;
  uint32_t seed_ = 0;
};

}  // namespace engine
