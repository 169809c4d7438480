/*
 * Checks the clock's UTC reading against the C library and its local reading against a zone set
 * for the test. Each reading is held between two others, so the time that passes while the test
 * runs does not matter.
 */
#include "engine/core/SystemClock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/engine/core/ScopedTimeZone.h"

namespace engine {
namespace {

// Calls around the clock's reading; the reading must lie between them.
TEST(SystemClockTest, UtcNowAgreesWithTheCLibrary) {
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  const DateTime now = SystemClock::UtcNow();
  const int64_t after = static_cast<int64_t>(std::time(nullptr));
  // Taking off the epoch's ticks counts from 1970, and the division drops the fraction, as
  // std::time does.
  const int64_t seconds = (now.Ticks() - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
  EXPECT_GE(seconds, before);
  EXPECT_LE(seconds, after);
}

TEST(SystemClockTest, NowIsLocalTimeOfTheDeviceZone) {
  if (!ScopedTimeZone::Available("Asia/Kolkata")) GTEST_SKIP();
  ScopedTimeZone zone("Asia/Kolkata");
  const SystemClock clock;
  const DateTime utcBefore = SystemClock::UtcNow();
  const DateTime local = clock.Now();
  const DateTime utcAfter = SystemClock::UtcNow();
  // This zone is UTC+5:30 all year, which is 330 minutes.
  EXPECT_GE(local - TimeSpan::FromMinutes(330), utcBefore);
  EXPECT_LE(local - TimeSpan::FromMinutes(330), utcAfter);
  EXPECT_TRUE(clock.Zone().IsSystem());
}

}  // namespace
}  // namespace engine
