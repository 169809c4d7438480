/*
 * Checks a wall-clock date-time kept as a count of ticks, ten million to the second, from the
 * start of year 1 to the end of year 9999. Most values are built from civil fields through one
 * helper, then read back as fields, text or a packed 64-bit number. Fields and text that do not
 * fit are refused with an empty result, while arithmetic that leaves the range stops at its ends.
 * The value holds no time zone, so packing and unpacking take one as an argument. One test
 * switches the system zone for a scope and is skipped where the zone data is lacking.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/core/LogCapture.h"
#include "engine/core/TimeZone.h"
#include "tests/engine/core/ScopedTimeZone.h"

namespace engine {
namespace {

// Builds a value from fields that must be valid. The expectation does not end the test, so
// MinValue stands in for a refused date and an empty optional is never dereferenced.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  auto value = DateTime::TryFromCivil(y, mo, d, h, mi, s, ms);
  EXPECT_TRUE(value.has_value()) << y << "-" << mo << "-" << d;
  return value.value_or(DateTime::MinValue());
}

TEST(DateTimeTest, CivilFieldsRoundTrip) {
  struct Case {
    int y, mo, d, h, mi, s, ms;
  };
  // Takes both ends of the range and the century rule: 1600 and 2000 have a 29 February because
  // 400 divides them, while 1900 and 2100 do not.
  const Case cases[] = {
      {1, 1, 1, 0, 0, 0, 0},       {1, 12, 31, 23, 59, 59, 999}, {1600, 2, 29, 12, 0, 0, 0},
      {1900, 3, 1, 0, 0, 0, 0},    {1970, 1, 1, 0, 0, 0, 0},     {2000, 2, 29, 6, 30, 15, 250},
      {2026, 12, 23, 15, 4, 5, 0}, {2100, 2, 28, 23, 59, 59, 0}, {9999, 12, 31, 23, 59, 59, 999},
  };
  for (const auto& c : cases) {
    const DateTime value = At(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
    EXPECT_EQ(value.Year(), c.y);
    EXPECT_EQ(value.Month(), c.mo);
    EXPECT_EQ(value.Day(), c.d);
    EXPECT_EQ(value.Hour(), c.h);
    EXPECT_EQ(value.Minute(), c.mi);
    EXPECT_EQ(value.Second(), c.s);
    EXPECT_EQ(value.Millisecond(), c.ms);
  }
  EXPECT_EQ(At(1, 1, 1).Ticks(), 0);
  EXPECT_EQ(At(1970, 1, 1).Ticks(), DateTime::kUnixEpochTicks);
  // A millisecond is 10,000 ticks, so the last full millisecond begins 9,999 ticks before the
  // highest value.
  EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 999).Ticks() + 9'999, DateTime::kMaxTicks);
}

// Compares every day of the calendar with the C library's own proleptic Gregorian count.
TEST(DateTimeTest, EveryDayMatchesTheCLibrary) {
  DateTime day = DateTime::MinValue();
  // n counts days since 1 January of year 1. The loop leaves day at the last midnight, as one more
  // day would pass kMaxTicks by a single tick.
  for (int64_t n = 0; day.Ticks() + TimeSpan::kTicksPerDay <= DateTime::kMaxTicks; ++n) {
    std::tm parts{};
    // tm counts years from 1900 and months from 0.
    parts.tm_year = day.Year() - 1900;
    parts.tm_mon = day.Month() - 1;
    parts.tm_mday = day.Day();
    // timegm reads the fields as UTC, so no daylight change shifts a midnight and the division by
    // 86400 leaves no remainder, before 1970 as well.
    const int64_t unixDays = static_cast<int64_t>(timegm(&parts)) / 86400;
    // Moves n to a count from 1970 by taking off the days before it. ASSERT ends the test at the
    // first wrong day; EXPECT could print millions of failures.
    ASSERT_EQ(unixDays, n - DateTime::kUnixEpochTicks / TimeSpan::kTicksPerDay) << day.ToIsoText();
    day += TimeSpan(TimeSpan::kTicksPerDay);
  }
  EXPECT_EQ(day.ToIsoText(), "9999-12-31T00:00:00");
}

// Each call breaks one field only. Second 60 is refused, so leap seconds cannot be expressed.
TEST(DateTimeTest, InvalidCivilFieldsAreRefused) {
  EXPECT_FALSE(DateTime::TryFromCivil(2023, 2, 29, 0, 0, 0));
  EXPECT_FALSE(DateTime::TryFromCivil(1900, 2, 29, 0, 0, 0));
  EXPECT_FALSE(DateTime::TryFromCivil(2026, 4, 31, 0, 0, 0));
  EXPECT_FALSE(DateTime::TryFromCivil(2026, 13, 1, 0, 0, 0));
  EXPECT_FALSE(DateTime::TryFromCivil(0, 1, 1, 0, 0, 0));
  EXPECT_FALSE(DateTime::TryFromCivil(10000, 1, 1, 0, 0, 0));
  EXPECT_FALSE(DateTime::TryFromCivil(2026, 1, 1, 24, 0, 0));
  EXPECT_FALSE(DateTime::TryFromCivil(2026, 1, 1, 0, 60, 0));
  EXPECT_FALSE(DateTime::TryFromCivil(2026, 1, 1, 0, 0, 60));
  EXPECT_FALSE(DateTime::TryFromCivil(2026, 1, 1, 0, 0, 0, 1000));
  // Has to exist before the FromCivil call, whose logged message it is to catch.
  LogCapture log;
  // FromCivil is the form without an optional: it logs the bad date and gives MinValue.
  EXPECT_EQ(DateTime::FromCivil(2026, 2, 30, 0, 0, 0), DateTime::MinValue());
  EXPECT_TRUE(log.Contains("invalid date-time 2026-2-30"));
}

TEST(DateTimeTest, ArithmeticStopsAtTheEndsOfTheRange) {
  const DateTime start = At(2026, 12, 31, 23, 58, 30);
  EXPECT_EQ(start + TimeSpan::FromMinutes(3), At(2027, 1, 1, 0, 1, 30));
  EXPECT_EQ(start - TimeSpan::FromHours(24), At(2026, 12, 30, 23, 58, 30));
  EXPECT_EQ(At(2027, 1, 1, 0, 1, 30) - start, TimeSpan::FromMinutes(3));
  EXPECT_EQ(start - At(2027, 1, 1, 0, 1, 30), TimeSpan::FromMinutes(-3));
  EXPECT_LT(start, start + TimeSpan(1));
  EXPECT_EQ(DateTime::MaxValue() + TimeSpan(1), DateTime::MaxValue());
  EXPECT_EQ(DateTime::MinValue() - TimeSpan(1), DateTime::MinValue());
  EXPECT_EQ(start + TimeSpan::MaxValue(), DateTime::MaxValue());
  EXPECT_EQ(start - TimeSpan::MaxValue(), DateTime::MinValue());
  // Taking away a negative span moves forward, so the lowest span ends at MaxValue.
  EXPECT_EQ(start - TimeSpan::MinValue(), DateTime::MaxValue());
  // FromTicks clamps a count outside the range, unlike TryFromCivil, which refuses bad fields.
  EXPECT_EQ(DateTime::FromTicks(-5), DateTime::MinValue());
  EXPECT_EQ(DateTime::FromTicks(INT64_MAX), DateTime::MaxValue());
}

// One value with its text, used for both writing and parsing.
struct TextCase {
  DateTime value;
  const char* text;
};

TEST(DateTimeTest, GeneralTextUsesTheTwelveHourClock) {
  // Hour 0 is written as 12 AM and hour 12 as 12 PM. Month, day and hour have no leading zero, but
  // the year has four digits and minutes and seconds have two. MaxValue is cut to 11:59:59, not
  // rounded up.
  const TextCase cases[] = {
      {At(2026, 12, 23, 15, 4, 5), "12/23/2026 3:04:05 PM"},
      {At(2026, 1, 2, 0, 0, 0), "1/2/2026 12:00:00 AM"},
      {At(2026, 1, 2, 0, 59, 59), "1/2/2026 12:59:59 AM"},
      {At(2026, 1, 2, 1, 0, 0), "1/2/2026 1:00:00 AM"},
      {At(2026, 1, 2, 11, 59, 59), "1/2/2026 11:59:59 AM"},
      {At(2026, 1, 2, 12, 0, 0), "1/2/2026 12:00:00 PM"},
      {At(2026, 1, 2, 13, 0, 0), "1/2/2026 1:00:00 PM"},
      {At(2026, 1, 2, 23, 59, 59), "1/2/2026 11:59:59 PM"},
      {DateTime::MinValue(), "1/1/0001 12:00:00 AM"},
      {DateTime::MaxValue(), "12/31/9999 11:59:59 PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.ToGeneralText(), c.text);
    // Whole seconds survive the trip; the fraction of MaxValue does not.
    const DateTime whole = DateTime::FromTicks(c.value.Ticks() - c.value.Ticks() % 10'000'000);
    EXPECT_EQ(DateTime::ParseGeneral(c.text), whole) << c.text;
  }
}

TEST(DateTimeTest, ParseGeneralTakesLeadingZeros) {
  // The parser accepts zeros that ToGeneralText does not write, in month, day and hour.
  const TextCase cases[] = {
      {At(2026, 1, 2, 3, 4, 5), "01/02/2026 03:04:05 AM"},
      {At(2026, 1, 2, 15, 4, 5), "1/02/2026 03:04:05 PM"},
      {At(2026, 12, 23, 0, 4, 5), "12/23/2026 12:04:05 AM"},
      {At(2024, 2, 29, 12, 0, 0), "02/29/2024 12:00:00 PM"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTime::ParseGeneral(c.text), c.value) << c.text;
}

TEST(DateTimeTest, ParseGeneralRefusesEverythingElse) {
  // The format is matched exactly: no spare spaces, capital AM or PM, a four-digit year, two-digit
  // minutes and seconds, and an hour from 1 to 12.
  const char* cases[] = {
      "",
      "12/23/2026",
      "12/23/2026 3:04:05",
      "12/23/2026 3:04:05 pm",
      "12/23/2026 3:04:05 PM ",
      " 12/23/2026 3:04:05 PM",
      "12/23/2026  3:04:05 PM",
      "12/23/26 3:04:05 PM",
      "12/23/02026 3:04:05 PM",
      "012/23/2026 3:04:05 PM",
      "12-23-2026 3:04:05 PM",
      "12/23/2026 3:4:05 PM",
      "12/23/2026 3:04:5 PM",
      "12/23/2026 3:04 PM",
      "12/23/2026 3:04:05.5 PM",
      "12/23/2026 3:04:60 PM",
      "12/23/2026 0:04:05 AM",
      "12/23/2026 13:04:05 PM",
      "13/1/2026 1:00:00 AM",
      "0/1/2026 1:00:00 AM",
      "2/30/2026 1:00:00 AM",
      "2/29/2023 1:00:00 AM",
      "1/1/0000 1:00:00 AM",
      "2026-12-23T15:04:05",
      "12/23/2026 3:04:05 P",
      "12/23/2026 3:04:05 PMX",
  };
  // The quotes around the text make a leading or trailing space visible in a failure.
  for (const char* text : cases) EXPECT_FALSE(DateTime::ParseGeneral(text)) << '"' << text << '"';
}

TEST(DateTimeTest, IsoLocalTextForTheCommandLine) {
  // Either T or a space may separate date and time, and the seconds may be left out.
  const TextCase good[] = {
      {At(2026, 12, 23, 15, 4, 5), "2026-12-23T15:04:05"},
      {At(2026, 12, 23, 15, 4, 5), "2026-12-23 15:04:05"},
      {At(2026, 12, 23, 15, 4), "2026-12-23T15:04"},
      {At(2026, 12, 23, 0, 0), "2026-12-23 00:00"},
  };
  for (const auto& c : good) EXPECT_EQ(DateTime::ParseIsoLocal(c.text), c.value) << c.text;
  // The time is required, and a zone mark, a fraction or hour 24 is refused.
  const char* bad[] = {
      "",
      "2026-12-23",
      "2026-12-23T15",
      "2026-12-23T15:04:",
      "2026-12-23T24:00",
      "2026-02-30T10:00",
      "2026-1-23T15:04",
      "2026-12-23t15:04",
      "2026-12-23T15:04:05Z",
      "2026-12-23T15:04:05.5",
      "2026-12-23T15:04:05 ",
  };
  for (const char* text : bad) EXPECT_FALSE(DateTime::ParseIsoLocal(text)) << '"' << text << '"';
  EXPECT_EQ(At(987, 6, 5, 4, 3, 2).ToIsoText(), "0987-06-05T04:03:02");
}

// The top two bits mark the kind and the lower 62 hold the ticks; a local time is turned into UTC
// before it is packed.
TEST(DateTimeTest, PackedFormHoldsUtcTicksBehindTheLocalMark) {
  const TimeZone zone = TimeZone::Fixed(TimeSpan::FromHours(-5));
  const DateTime local = At(2026, 12, 23, 15, 4, 5, 678);
  const int64_t packed = local.ToBinary(zone);
  const uint64_t bits = static_cast<uint64_t>(packed);
  // The local mark sets the highest bit, which is the sign of the 64-bit number.
  EXPECT_LT(packed, 0);
  EXPECT_EQ(bits >> 62, 2u);
  // 15:04:05 in a zone five hours behind UTC is 20:04:05 UTC, and milliseconds are kept.
  EXPECT_EQ(static_cast<int64_t>(bits & ((uint64_t{1} << 62) - 1)),
            At(2026, 12, 23, 20, 4, 5, 678).Ticks());
  EXPECT_EQ(DateTime::FromBinary(packed, zone), local);
  // The same instant read in another zone.
  EXPECT_EQ(DateTime::FromBinary(packed, TimeZone::Fixed(TimeSpan::FromHours(9))),
            At(2026, 12, 24, 5, 4, 5, 678));
}

TEST(DateTimeTest, PackedFormKeepsTheInstantAcrossSystemZones) {
  if (!ScopedTimeZone::Available("America/New_York") || !ScopedTimeZone::Available("Asia/Tokyo"))
    GTEST_SKIP() << "zone database incomplete";
  // Declared outside the block because it is packed under one system zone and read under another.
  int64_t packed = 0;
  {
    ScopedTimeZone zone("America/New_York");
    // Summer: daylight time, UTC-4.
    packed = At(2026, 7, 1, 22, 30).ToBinary(TimeZone::Local());
    EXPECT_EQ(DateTime::FromBinary(packed, TimeZone::Local()), At(2026, 7, 1, 22, 30));
  }
  ScopedTimeZone zone("Asia/Tokyo");
  // 22:30 at UTC-4 is 02:30 UTC on 2 July, which is 11:30 in Tokyo at UTC+9.
  EXPECT_EQ(DateTime::FromBinary(packed, TimeZone::Local()), At(2026, 7, 2, 11, 30));
}

TEST(DateTimeTest, FromBinaryReadsOtherFormsAndRefusesNonsense) {
  const TimeZone zone = TimeZone::Fixed(TimeSpan::FromHours(2));
  const DateTime moment = At(2026, 3, 4, 5, 6, 7);
  // Plain ticks are a wall-clock time already.
  EXPECT_EQ(DateTime::FromBinary(moment.Ticks(), zone), moment);
  // The UTC form is converted to local time.
  const int64_t utcForm =
      static_cast<int64_t>(static_cast<uint64_t>(moment.Ticks()) | (uint64_t{1} << 62));
  EXPECT_EQ(DateTime::FromBinary(utcForm, zone), moment + TimeSpan::FromHours(2));
  // Both top bits set is not an accepted kind, even with a small tick count.
  EXPECT_FALSE(DateTime::FromBinary(static_cast<int64_t>((uint64_t{3} << 62) | 5), zone));
  // Ticks past the end are refused here, not clamped as in FromTicks.
  EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1, zone));
  // The same excess behind the local mark, which INT64_MIN sets, is refused too.
  EXPECT_FALSE(DateTime::FromBinary(INT64_MIN | (DateTime::kMaxTicks + 1), zone));
}

}  // namespace
}  // namespace engine
