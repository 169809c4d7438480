/*
 * Checks TimeSpan as a signed count of ticks: its split into parts, its conversion to and from
 * fractional units, and arithmetic that stops at the ends of the range. Expected values are mostly
 * built from the class's own ticks per unit.
 */
#include "engine/core/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr int64_t kHour = TimeSpan::kTicksPerHour;
constexpr int64_t kMinute = TimeSpan::kTicksPerMinute;
constexpr int64_t kSecond = TimeSpan::kTicksPerSecond;

TEST(TimeSpanTest, PartsCarryTheSpansSign) {
  struct Case {
    int64_t ticks;
    int64_t days;
    int hours, minutes, seconds, milliseconds;
  };
  // 26 hours split into 1 day and 2 hours, and a negative span makes each nonzero part negative.
  // Parts are cut off, not rounded: 9'999'999 ticks are just short of a second and give 999
  // milliseconds.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0},
      {2 * kMinute + 59 * kSecond + 5'000'000, 0, 0, 2, 59, 500},
      {26 * kHour + 3 * kMinute + 4 * kSecond, 1, 2, 3, 4, 0},
      {-(26 * kHour + 3 * kMinute + 4 * kSecond), -1, -2, -3, -4, 0},
      {-30 * kSecond, 0, 0, 0, -30, 0},
      {23 * kHour + 59 * kMinute + 59 * kSecond + 9'999'999, 0, 23, 59, 59, 999},
  };
  for (const auto& c : cases) {
    const TimeSpan span(c.ticks);
    EXPECT_EQ(span.Days(), c.days) << c.ticks;
    EXPECT_EQ(span.Hours(), c.hours) << c.ticks;
    EXPECT_EQ(span.Minutes(), c.minutes) << c.ticks;
    EXPECT_EQ(span.Seconds(), c.seconds) << c.ticks;
    EXPECT_EQ(span.Milliseconds(), c.milliseconds) << c.ticks;
  }
}

TEST(TimeSpanTest, TotalsKeepTheFraction) {
  // 90 minutes and 30 seconds are 90.5 minutes, or 5430 seconds.
  const TimeSpan span(90 * kMinute + 30 * kSecond);
  EXPECT_DOUBLE_EQ(span.TotalHours(), 90.5 / 60.0);
  EXPECT_DOUBLE_EQ(span.TotalMinutes(), 90.5);
  EXPECT_DOUBLE_EQ(span.TotalSeconds(), 5430.0);
  EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 5430000.0);
  EXPECT_DOUBLE_EQ(TimeSpan(-kHour / 4).TotalHours(), -0.25);
  // Total hours are not limited to a day.
  EXPECT_DOUBLE_EQ(TimeSpan(50 * kHour).TotalHours(), 50.0);
}

TEST(TimeSpanTest, FromUnitsRoundToTheNearestTick) {
  EXPECT_EQ(TimeSpan::FromSeconds(1.5).Ticks(), 15'000'000);
  EXPECT_EQ(TimeSpan::FromMinutes(3).Ticks(), 3 * kMinute);
  EXPECT_EQ(TimeSpan::FromHours(-6).Ticks(), -6 * kHour);
  EXPECT_EQ(TimeSpan::FromMilliseconds(0.25).Ticks(), 2'500);
  // 0.00000016 seconds are 1.6 ticks at ten million per second, so cutting off the fraction would
  // give 1.
  EXPECT_EQ(TimeSpan::FromSeconds(0.00000016).Ticks(), 2);
}

TEST(TimeSpanTest, OutOfRangeValuesSaturate) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(TimeSpan::FromHours(1e30), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::FromHours(-kInf), TimeSpan::MinValue());
  // NaN lies at neither end of the range, so it becomes zero.
  EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan::Zero());
  EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan(1), TimeSpan::MaxValue());
  EXPECT_EQ(TimeSpan::MinValue() - TimeSpan(1), TimeSpan::MinValue());
  // Adding a negative span can also pass the low end, so the sum has to check both directions.
  EXPECT_EQ(TimeSpan::MinValue() + TimeSpan(-1), TimeSpan::MinValue());
  // A signed 64-bit count reaches one further below zero than above, so the exact opposite of the
  // lowest does not fit.
  EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
}

TEST(TimeSpanTest, ArithmeticAndOrder) {
  TimeSpan span = TimeSpan::FromMinutes(3);
  span += TimeSpan::FromSeconds(30);
  span -= TimeSpan::FromMinutes(4);
  // 180 + 30 - 240 = -30 seconds, so the running value passes through zero.
  EXPECT_EQ(span, TimeSpan::FromSeconds(-30));
  EXPECT_EQ(-span, TimeSpan::FromSeconds(30));
  EXPECT_LT(span, TimeSpan::Zero());
  EXPECT_LE(TimeSpan::Zero(), TimeSpan::Zero());
  // A single tick is enough to order two spans; comparison has no tolerance.
  EXPECT_GT(TimeSpan::FromHours(6), TimeSpan::FromHours(6) - TimeSpan(1));
}

}  // namespace
}  // namespace engine
