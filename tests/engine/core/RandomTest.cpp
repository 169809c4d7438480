/*
 * Checks the seeded generator by its results: equal seeds give equal sequences, and each kind of
 * range keeps to its own bounds. The integer range leaves out its upper end, while the float range
 * may reach both. Seeds are fixed, so even the statistical checks give the same result on every
 * run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, ASeedGivesTheSameDrawsEverywhere) {
  // The first output of the standard Mersenne Twister for its default seed.
  Random random(5489);
  // Value divides a whole 32-bit draw by the largest one, 4294967295, so both 0 and 1 can come
  // out.
  EXPECT_EQ(random.Value(), static_cast<float>(3499211612.0 / 4294967295.0));
  Random a(42), b(7);
  // Seeding again must drop all trace of the seed 7, or the paired draws below would differ.
  b.Seed(42);
  EXPECT_EQ(b.CurrentSeed(), 42u);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    ASSERT_EQ(a.Range(-1.0f, 1.0f), b.Range(-1.0f, 1.0f));
  }
}

TEST(RandomTest, IntegerRangeExcludesItsUpperEnd) {
  Random random(1);
  std::vector<int> counts(10, 0);
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const int value = random.Range(50, 60);
    ASSERT_GE(value, 50);
    ASSERT_LT(value, 60);
    ++counts[value - 50];
  }
  for (int count : counts) {
    // Each of the ten values is expected 10000 times; the counts must lie between 9000 and 11000.
    EXPECT_GT(count, kDraws / 10 * 9 / 10);
    EXPECT_LT(count, kDraws / 10 * 11 / 10);
  }
}

TEST(RandomTest, IntegerRangeEdges) {
  Random random(2);
  EXPECT_EQ(random.Range(5, 5), 5);
  // An empty or reversed integer range gives its first argument back.
  EXPECT_EQ(random.Range(5, 3), 5);
  EXPECT_EQ(random.Range(-3, -2), -3);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 100; ++i) {
    // The width of this range is 4294967295, too large for an int, so the width must not be worked
    // out in int.
    const int value = random.Range(INT_MIN, INT_MAX);
    ASSERT_LT(value, INT_MAX);
    sawNegative |= value < 0;
    sawPositive |= value > 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  Random random(3);
  float lowest = 1.0f, highest = 0.0f;
  for (int i = 0; i < 100000; ++i) {
    const float value = random.Value();
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
    const float ranged = random.Range(-2.5f, 7.5f);
    ASSERT_GE(ranged, -2.5f);
    ASSERT_LE(ranged, 7.5f);
    // Unlike integers, reversed float bounds still span the range between them.
    const float reversed = random.Range(1.0f, -1.0f);
    ASSERT_GE(reversed, -1.0f);
    ASSERT_LE(reversed, 1.0f);
  }
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, SharedGeneratorCanBeSeeded) {
  // The shared generator is one state for the whole process, so this seeding also affects whatever
  // draws from it later.
  Random::Shared().Seed(99);
  Random same(99);
  EXPECT_EQ(Random::Shared().Range(0, 1 << 30), same.Range(0, 1 << 30));
}

}  // namespace
}  // namespace engine
