/*
 * Checks a clock that moves only through Advance and Set, read through its WallClock interface,
 * and the time zone it carries.
 */
#include "engine/core/VirtualClock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(VirtualClockTest, ShowsOnlyWhatItIsTold) {
  const DateTime start = DateTime::FromCivil(2026, 12, 23, 15, 4, 5);
  VirtualClock clock(start, TimeZone::Fixed(TimeSpan::FromHours(1)));
  const WallClock& wall = clock;
  EXPECT_EQ(wall.Now(), start);
  EXPECT_EQ(wall.Now(), start);  // no real time leaks in
  clock.Advance(TimeSpan::FromHours(6));
  EXPECT_EQ(wall.Now(), DateTime::FromCivil(2026, 12, 23, 21, 4, 5));
  clock.Advance(TimeSpan::FromMinutes(-10));
  EXPECT_EQ(wall.Now(), DateTime::FromCivil(2026, 12, 23, 20, 54, 5));
  clock.Set(DateTime::FromCivil(2027, 1, 1, 0, 0, 0));
  EXPECT_EQ(wall.Now(), DateTime::FromCivil(2027, 1, 1, 0, 0, 0));
  // A step past the end of the range stops at the largest DateTime instead of overflowing.
  clock.Advance(TimeSpan::MaxValue());
  EXPECT_EQ(wall.Now(), DateTime::MaxValue());
}

TEST(VirtualClockTest, CarriesItsZone) {
  VirtualClock clock(DateTime::FromCivil(2026, 7, 1, 12, 0, 0));
  EXPECT_TRUE(clock.Zone().IsSystem());
  clock.SetZone(TimeZone::Fixed(TimeSpan::FromHours(-5)));
  const WallClock& wall = clock;
  EXPECT_FALSE(wall.Zone().IsSystem());
  // Now() is wall-clock time in the clock's zone, so 12:00 at -5 is 17:00 UTC; SetZone left the
  // shown time alone.
  EXPECT_EQ(wall.Zone().ToUtc(wall.Now()), DateTime::FromCivil(2026, 7, 1, 17, 0, 0));
}

}  // namespace
}  // namespace engine
