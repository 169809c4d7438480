/*
 * Checks the conversion between UTC instants and wall-clock times, with a fixed offset, with the
 * system's zone, and around the two yearly changes of a daylight-saving zone. The system-zone
 * tests hold a ScopedTimeZone while they ask TimeZone::Local(), so their answers depend on that
 * object being alive. Tests that need named zone data are skipped where it is not available.
 */
#include "engine/core/TimeZone.h"

#include <gtest/gtest.h>

#include "engine/core/DateTime.h"
#include "tests/engine/core/ScopedTimeZone.h"

namespace engine {
namespace {

DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return DateTime::FromCivil(y, mo, d, h, mi, s);
}

TEST(TimeZoneTest, FixedZoneHasOneOffset) {
  // 330 minutes is 5 h 30 min, so an offset cut to whole hours would fail: 12:00 UTC must show as
  // 17:30.
  const TimeZone zone = TimeZone::Fixed(TimeSpan::FromMinutes(330));
  EXPECT_FALSE(zone.IsSystem());
  EXPECT_EQ(zone.UtcOffsetAt(At(2026, 7, 1)), TimeSpan::FromMinutes(330));
  EXPECT_EQ(zone.ToLocal(At(2026, 7, 1, 12)), At(2026, 7, 1, 17, 30));
  EXPECT_EQ(zone.ToUtc(At(2026, 7, 1, 17, 30)), At(2026, 7, 1, 12));
  EXPECT_FALSE(zone.IsDaylightAt(At(2026, 7, 1)));
  EXPECT_EQ(TimeZone::Utc().ToUtc(At(2026, 7, 1, 12)), At(2026, 7, 1, 12));
}

TEST(TimeZoneTest, LocalZoneFollowsTz) {
  if (!ScopedTimeZone::Available("Asia/Kolkata")) GTEST_SKIP();
  {
    // The inner block ends this override before the next one begins, so the two never overlap.
    ScopedTimeZone zone("UTC");
    EXPECT_EQ(TimeZone::Local().UtcOffsetAt(At(2026, 7, 1)), TimeSpan::Zero());
    EXPECT_EQ(TimeZone::Local().ToUtc(At(2026, 7, 1, 12)), At(2026, 7, 1, 12));
  }
  ScopedTimeZone zone("Asia/Kolkata");
  EXPECT_TRUE(TimeZone::Local().IsSystem());
  EXPECT_EQ(TimeZone::Local().UtcOffsetAt(At(2026, 7, 1)), TimeSpan::FromMinutes(330));
  EXPECT_EQ(TimeZone::Local().ToLocal(At(2026, 7, 1, 12)), At(2026, 7, 1, 17, 30));
}

// New York in 2026: daylight time from 8 March 2:00 (to 3:00) until 1 November 2:00 (to 1:00).
class TimeZoneNewYorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ScopedTimeZone::Available("America/New_York")) GTEST_SKIP() << "no America/New_York";
    zone_.emplace("America/New_York");
  }
  const TimeZone& Zone() const { return TimeZone::Local(); }

 private:
  // Optional because the override may only begin in SetUp, once the zone is known to be available;
  // it then lasts for the whole test body, which Zone() relies on.
  std::optional<ScopedTimeZone> zone_;
};

TEST_F(TimeZoneNewYorkTest, OffsetChangesAtTheUtcInstantOfTheChange) {
  struct Case {
    DateTime utc;
    int offsetHours;
    bool daylight;
  };
  // The changes are tested one second either side. In March 2:00 at -5 is 7:00 UTC; in November
  // 2:00 at -4 is 6:00 UTC.
  const Case cases[] = {
      {At(2026, 1, 15, 12), -5, false},       {At(2026, 3, 8, 6, 59, 59), -5, false},
      {At(2026, 3, 8, 7, 0, 0), -4, true},    {At(2026, 7, 1), -4, true},
      {At(2026, 11, 1, 5, 59, 59), -4, true}, {At(2026, 11, 1, 6, 0, 0), -5, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Zone().UtcOffsetAt(c.utc), TimeSpan::FromHours(c.offsetHours)) << c.utc.ToIsoText();
    EXPECT_EQ(Zone().IsDaylightAt(c.utc), c.daylight) << c.utc.ToIsoText();
  }
}

TEST_F(TimeZoneNewYorkTest, LocalToUtcAroundTheChanges) {
  struct Case {
    DateTime local;
    DateTime utc;
  };
  const Case cases[] = {
      {At(2026, 1, 15, 12), At(2026, 1, 15, 17)},
      {At(2026, 7, 1, 12), At(2026, 7, 1, 16)},
      {At(2026, 3, 8, 1, 59, 59), At(2026, 3, 8, 6, 59, 59)},
      {At(2026, 3, 8, 3, 0, 0), At(2026, 3, 8, 7, 0, 0)},
      // Skipped hour: read with standard time, so 2:30 becomes 3:30 daylight time.
      {At(2026, 3, 8, 2, 30), At(2026, 3, 8, 7, 30)},
      {At(2026, 11, 1, 0, 59, 59), At(2026, 11, 1, 4, 59, 59)},
      // Hour that happens twice: read with standard time, the second one.
      {At(2026, 11, 1, 1, 30), At(2026, 11, 1, 6, 30)},
      {At(2026, 11, 1, 2, 0), At(2026, 11, 1, 7, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(Zone().ToUtc(c.local), c.utc) << c.local.ToIsoText();
  EXPECT_EQ(Zone().ToLocal(At(2026, 3, 8, 7, 30)), At(2026, 3, 8, 3, 30));
  // Both UTC instants of the repeated hour show the same wall-clock time.
  EXPECT_EQ(Zone().ToLocal(At(2026, 11, 1, 5, 30)), At(2026, 11, 1, 1, 30));
  EXPECT_EQ(Zone().ToLocal(At(2026, 11, 1, 6, 30)), At(2026, 11, 1, 1, 30));
}

TEST_F(TimeZoneNewYorkTest, EveryUtcMinuteOfAChangeDayRoundTrips) {
  for (DateTime utc = At(2026, 3, 8); utc < At(2026, 3, 9); utc += TimeSpan::FromMinutes(1))
    ASSERT_EQ(Zone().ToUtc(Zone().ToLocal(utc)), utc) << utc.ToIsoText();
  // In the fall the first pass through the repeated hour reads back as the second.
  for (DateTime utc = At(2026, 11, 1); utc < At(2026, 11, 2); utc += TimeSpan::FromMinutes(1)) {
    // From 5:00 to 5:59 UTC the offset is still -4, so the clock shows 1:00 to 1:59, which ToUtc
    // reads with -5. For example, 5:30 UTC shows 1:30 and comes back as 6:30, one hour later.
    const bool firstPass = utc >= At(2026, 11, 1, 5) && utc < At(2026, 11, 1, 6);
    const DateTime expected = firstPass ? utc + TimeSpan::FromHours(1) : utc;
    ASSERT_EQ(Zone().ToUtc(Zone().ToLocal(utc)), expected) << utc.ToIsoText();
  }
}

TEST_F(TimeZoneNewYorkTest, PackedFormAcrossTheChange) {
  // Adding a span moves the wall-clock value and knows nothing of the zone. 0:30 at -4 is 4:30 UTC
  // and 6:30 at -5 is 11:30 UTC, so the packed forms lie 7 hours apart, not 6.
  const DateTime before = At(2026, 11, 1, 0, 30);
  const DateTime after = before + TimeSpan::FromHours(6);  // 6:30 local, standard time
  EXPECT_EQ(after.ToBinary(Zone()) - before.ToBinary(Zone()),
            TimeSpan::FromHours(7).Ticks());  // one more real hour passed
  EXPECT_EQ(DateTime::FromBinary(after.ToBinary(Zone()), Zone()), after);
}

}  // namespace
}  // namespace engine
