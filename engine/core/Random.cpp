#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>

namespace engine {

Random::Random() : Random(ClockSeed()) {}

Random::Random(uint32_t seed) {
  Seed(seed);
}

Random& Random::Shared() {
  static Random shared;
  return shared;
}

uint32_t Random::ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch().count();
  const auto uptime = std::chrono::steady_clock::now().time_since_epoch().count();
  const uint64_t mixed = static_cast<uint64_t>(now) ^ (static_cast<uint64_t>(uptime) << 17);
  return static_cast<uint32_t>(mixed ^ (mixed >> 32));
}

void Random::Seed(uint32_t seed) {
  seed_ = seed;
  generator_.seed(seed);
}

float Random::Value() {
  // Dividing by the largest draw, not one past it, puts 1 in reach.
  constexpr double kLargestDraw = 4294967295.0;
  return static_cast<float>(static_cast<double>(generator_()) / kLargestDraw);
}

float Random::Range(float min, float max) {
  const float value = min + (max - min) * Value();
  // Rounding in the product may step just past an end.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(int64_t{maxExclusive} - int64_t{min});
  // Reject the top draws that would make some results more likely than others.
  constexpr uint64_t kDraws = uint64_t{1} << 32;
  const uint64_t limit = kDraws - kDraws % span;
  uint64_t draw = generator_();
  while (draw >= limit) draw = generator_();
  return static_cast<int>(int64_t{min} + static_cast<int64_t>(draw % span));
}

}  // namespace engine
