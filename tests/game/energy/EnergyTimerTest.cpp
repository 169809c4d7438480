/*
 * Exercises the daily reward timer: how the next reward moment is stored, read back and compared
 * with now, which amounts are drawn, and which timer survives scene loads. The usual path is to
 * build a one-object scene through StartWith, act on the timer it returns, then move the clock or
 * inspect the preference text. Clock, preferences and warnings belong to the fixture's runtime,
 * while draws come from the shared Random, so tests that check amounts seed it first. A test that
 * needs a stored time from the first frame on writes it before StartWith.
 */
#include "game/energy/EnergyTimer.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Preferences.h"
#include "game/play/SavedKeys.h"
#include "tests/game/energy/RewardsTestBase.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using engine::TimeZone;

// Bits 63 and 62 of the packed 64-bit value; the 62 bits below them hold the tick count.
constexpr uint64_t kMarks = uint64_t{3} << 62;
// Bit 63 alone marks a local moment. It is also the sign bit, so such a value prints as a negative
// number.
constexpr uint64_t kLocalMark = uint64_t{1} << 63;

class EnergyTimerTest : public test::RewardsTest {
 protected:
  /// A scene with a daily reward timer with `fields` (JSON members); its first frame runs.
  EnergyTimer& StartWith(const std::string& fields = "") {
    // `fields` goes in after the type member, so callers pass bare members with no leading comma
    // or braces; an empty string adds no comma and keeps the JSON valid.
    Build(R"([{"name": "Timer", "components": [{"type": "EnergyTimer")" +
          (fields.empty() ? "" : ", " + fields) + "}]}]");
    Step(1);
    return Get<EnergyTimer>("Timer");
  }
  std::string Stored() { return SavedKeys::KESTRELBAY_DAILY_REWARD_TIME.Read(runtime.prefs()); }
  void Store(const std::string& text) {
    // The text is written as given, with no check, which lets tests plant damaged values.
    SavedKeys::KESTRELBAY_DAILY_REWARD_TIME.Write(runtime.prefs(), text);
  }
};

TEST_F(EnergyTimerTest, WithNothingStoredARewardIsDueNow) {
  EnergyTimer& timer = StartWith();
  EXPECT_EQ(timer.TimeUntilNextReward(), TimeSpan::Zero());
  EXPECT_TRUE(timer.CanRewardNow());
  EXPECT_TRUE(EngineWarnings().empty());
}

/// A device clock: a little later at every reading, as a real one is.
class MovingClock : public engine::WallClock {
 public:
  // Each reading steps the time by a millisecond before returning it, so the first one is `start`
  // plus 1 ms and no two readings agree. The member is mutable because Now() is const.
  explicit MovingClock(DateTime start) : now_(start) {}
  DateTime Now() const override {
    now_ = now_ + TimeSpan::FromMilliseconds(1);
    return now_;
  }

 private:
  mutable DateTime now_;
};

// A wait worked out from two separate readings would be off by a millisecond here, so the exact
// zero holds only if the timer does not let the clock's movement leak into the result.
TEST_F(EnergyTimerTest, WithNothingStoredARewardIsDueNowOnAClockThatMovesBetweenReadings) {
  EnergyTimer& timer = StartWith();
  runtime.SetClock(std::make_unique<MovingClock>(test::kRewardsNoon));
  // The runtime now owns another clock, and the fixture's pointer still refers to the one it
  // replaced.
  clock = nullptr;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(timer.TimeUntilNextReward(), TimeSpan::Zero());
    EXPECT_TRUE(timer.CanRewardNow());
  }
  // A stored moment is measured against one reading too.
  timer.ResetNextRewardTime();
  // At least one reading follows the one made by the reset, so the wait is already below six
  // hours; the one-second margin leaves room for the few milliseconds the readings add.
  EXPECT_LT(timer.TimeUntilNextReward(), TimeSpan::FromHours(6));
  EXPECT_GE(timer.TimeUntilNextReward(), TimeSpan::FromHours(6) - TimeSpan::FromSeconds(1));
}

TEST_F(EnergyTimerTest, AResetWaitsTheWholePeriodFromNow) {
  EnergyTimer& timer = StartWith();
  timer.ResetNextRewardTime();
  EXPECT_FALSE(timer.CanRewardNow());
  EXPECT_EQ(timer.TimeUntilNextReward(), TimeSpan::FromHours(6));
  // One tick is the smallest step. The second advance supplies the rest, landing exactly on six
  // hours, which shows that the due moment itself already counts as due.
  clock->Advance(TimeSpan(1));
  EXPECT_LT(timer.TimeUntilNextReward(), TimeSpan::FromHours(6));
  EXPECT_GT(timer.TimeUntilNextReward(), TimeSpan::FromHours(6) - TimeSpan::FromSeconds(1));
  clock->Advance(TimeSpan::FromHours(6) - TimeSpan(1));
  EXPECT_EQ(timer.TimeUntilNextReward(), TimeSpan::Zero());
  EXPECT_TRUE(timer.CanRewardNow());
}

TEST_F(EnergyTimerTest, ThePeriodAddsHoursMinutesAndSeconds) {
  struct Case {
    int32_t hours, minutes, seconds;
    TimeSpan wait;
  };
  // One timer for the whole table: a second one in a later scene would remove itself.
  EnergyTimer& timer = StartWith();
  // The parts are summed with their signs: 1 h and -30 min give 30 min. A negative sum is not
  // raised to zero, so -5 s gives a wait of -5 s and a reward that is due.
  for (const Case& c :
       {Case{0, 1, 30, TimeSpan::FromSeconds(90)}, Case{1, -30, 0, TimeSpan::FromMinutes(30)},
        Case{0, 0, -5, TimeSpan::FromSeconds(-5)}}) {
    SCOPED_TRACE(c.wait.TotalSeconds());
    // The period is read when the timer is reset, so changing these fields between resets is
    // enough.
    timer.rewardHours = c.hours;
    timer.rewardMinutes = c.minutes;
    timer.rewardSeconds = c.seconds;
    timer.ResetNextRewardTime();
    EXPECT_EQ(timer.TimeUntilNextReward(), c.wait);
    EXPECT_EQ(timer.CanRewardNow(), c.wait <= TimeSpan());
  }
}

// 2147483647 hours is roughly 245,000 years, far beyond the last date a DateTime holds. The wait
// must still exceed 7000 years of 365 days. Zones on both sides of UTC are tried because the
// offset moves a time near the limit in opposite directions.
TEST_F(EnergyTimerTest, AHugePeriodStaysFarAheadInsteadOfWrapping) {
  EnergyTimer& timer = StartWith(
      R"("rewardHours": 2147483647, "rewardMinutes": 2147483647, "rewardSeconds": 2147483647)");
  for (const TimeZone& zone :
       {TimeZone::Fixed(TimeSpan::FromHours(2)), TimeZone::Fixed(TimeSpan::FromHours(-8))}) {
    clock->SetZone(zone);
    timer.ResetNextRewardTime();
    EXPECT_FALSE(timer.CanRewardNow());
    EXPECT_GT(timer.TimeUntilNextReward(), TimeSpan(TimeSpan::kTicksPerDay * 365 * 7000));
  }
  EXPECT_TRUE(EngineWarnings().empty());
}

TEST_F(EnergyTimerTest, TheStoredFormIsTheNegativePackedUtcMomentWrittenToDiskAtOnce) {
  EnergyTimer& timer = StartWith();
  timer.ResetNextRewardTime();
  const std::string text = Stored();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.front(), '-');
  // The cast to unsigned keeps the bit pattern of the negative number, so the marks can be masked
  // off.
  const auto bits = static_cast<uint64_t>(std::stoll(text));
  EXPECT_EQ(bits & kMarks, kLocalMark);
  // 18:00 local, two hours east of UTC, is 16:00 UTC.
  EXPECT_EQ(static_cast<int64_t>(bits & ~kMarks),
            DateTime::FromCivil(2026, 3, 14, 16, 0, 0).Ticks());
}

TEST_F(EnergyTimerTest, ResetForcesTheStoreToDisk) {
  kestrel::test::TempFolder folder("rewards");
  {
    engine::RuntimeConfig config = RewardsConfig();
    config.dataDir = folder.path();
    // A second runtime with its own data folder; the inner scope ends it before `folder` is
    // destroyed.
    engine::Runtime other(config);
    other.SetClock(std::make_unique<engine::VirtualClock>(test::kRewardsNoon));
    auto* timer = other.CreateObject("Timer").AddComponent<EnergyTimer>();
    timer->ResetNextRewardTime();
    // Both checks run while this runtime is still alive, so a save made at shutdown cannot be what
    // put the key in the file.
    EXPECT_FALSE(other.prefs().Dirty());
    EXPECT_NE(
        kestrel::test::TempFolder::Read(folder / "prefs.json").find("KESTRELBAY_DAILY_REWARD_TIME"),
        std::string::npos);
  }
}

TEST_F(EnergyTimerTest, ATimeZoneChangeBetweenWritingAndReadingKeepsTheInstant) {
  EnergyTimer& timer = StartWith();
  timer.ResetNextRewardTime();  // 18:00 at UTC+2 is 16:00 UTC
  // Flown to UTC-5 at the same instant: 10:00 UTC is 05:00 there.
  clock->SetZone(TimeZone::Fixed(TimeSpan::FromHours(-5)));
  clock->Set(DateTime::FromCivil(2026, 3, 14, 5, 0, 0));
  // 16:00 UTC less 10:00 UTC is six hours. Comparing wall times instead, 18:00 with 05:00, would
  // give thirteen.
  EXPECT_EQ(timer.TimeUntilNextReward(), TimeSpan::FromHours(6));
  clock->Set(DateTime::FromCivil(2026, 3, 14, 11, 0, 0));  // 16:00 UTC
  EXPECT_TRUE(timer.CanRewardNow());
  EXPECT_EQ(timer.TimeUntilNextReward(), TimeSpan::Zero());
}

// `name` becomes part of the test's name, so it must hold letters and digits only. `text` is a
// std::string because one row is computed.
struct StoredCase {
  const char* name;
  std::string text;
};

// GoogleTest finds this overload by argument type and prints the row's name in place of its raw
// bytes.
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << c.name;
}

class DamagedRewardTimeTest : public EnergyTimerTest,
                              public ::testing::WithParamInterface<StoredCase> {};

TEST_P(DamagedRewardTimeTest, ReadsAsDueNowWithOneWarning) {
  Store(GetParam().text);
  EnergyTimer& timer = StartWith();
  EXPECT_TRUE(timer.CanRewardNow());
  EXPECT_EQ(timer.TimeUntilNextReward(), TimeSpan::Zero());
  EXPECT_TRUE(timer.CanRewardNow());
  // The value has been read several times by now, yet the warning is not repeated at every read.
  ASSERT_EQ(EngineWarnings().size(), 1u);
  EXPECT_NE(EngineWarnings()[0].find("KESTRELBAY_DAILY_REWARD_TIME"), std::string::npos);
  // A reset replaces it with a good time.
  timer.ResetNextRewardTime();
  EXPECT_FALSE(timer.CanRewardNow());
  EXPECT_EQ(EngineWarnings().size(), 1u);
}

// Number parsing alone would not reject every row: std::stoll skips a leading space and stops
// quietly at trailing text. The number in those two rows has bit 63 set and bit 62 clear, so just
// the extra character spoils it. The last row is well formed but one tick past the largest date.
INSTANTIATE_TEST_SUITE_P(
    Rows, DamagedRewardTimeTest,
    ::testing::Values(
        StoredCase{"NotANumber", "tomorrow"}, StoredCase{"TrailingText", "-8584000000000000000x"},
        StoredCase{"LeadingSpace", " -8584000000000000000"}, StoredCase{"JustAMinus", "-"},
        StoredCase{"TooLongForSixtyFourBits", "-99999999999999999999"},
        // Small negative numbers carry both marks: neither a local nor a UTC moment.
        StoredCase{"SmallNegative", "-5"},
        StoredCase{"PastTheYear9999",
                   std::to_string(static_cast<int64_t>(
                       kLocalMark | static_cast<uint64_t>(DateTime::kMaxTicks + 1)))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnergyTimerTest, APlainTickCountReadsAsAWallClockTime) {
  // What a store without the local mark holds (the packed form's plain case): no warning.
  Store(std::to_string((test::kRewardsNoon + TimeSpan::FromHours(1)).Ticks()));
  EnergyTimer& timer = StartWith();
  // No zone conversion applies: 13:00 is compared directly with the clock's 12:00, although the
  // clock is two hours east of UTC.
  EXPECT_EQ(timer.TimeUntilNextReward(), TimeSpan::FromHours(1));
  EXPECT_TRUE(EngineWarnings().empty());
}

struct RewardCase {
  const char* name;
  int32_t min, max;
  int32_t lowest, highest;  // what the draws may give
};

void PrintTo(const RewardCase& c, std::ostream* os) {
  *os << c.name;
}

class RandomRewardTest : public EnergyTimerTest,
                         public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RandomRewardTest, DrawsAreMultiplesOfFiveWithinTheRoundedRange) {
  const RewardCase& c = GetParam();
  // A fixed seed makes the 3000 draws the same in every run.
  engine::Random::Shared().Seed(1234);
  EnergyTimer& timer = StartWith(R"("minRewardValue": )" + std::to_string(c.min) +
                                 R"(, "maxRewardValue": )" + std::to_string(c.max));
  std::set<int32_t> seen;
  for (int i = 0; i < 3000; ++i) {
    const int32_t reward = timer.GetRandomReward();
    ASSERT_EQ(reward % 5, 0) << reward;
    ASSERT_GE(reward, c.lowest);
    ASSERT_LE(reward, c.highest);
    seen.insert(reward);
  }
  // Below a span of 200 there are at most 40 multiples of five, few enough for 3000 draws to reach
  // both ends. The subtraction is done in 64 bits because the whole int32 range overflows 32.
  if (c.highest - static_cast<int64_t>(c.lowest) < 200) {
    EXPECT_TRUE(seen.count(c.lowest)) << "the lowest amount is never drawn";
    EXPECT_TRUE(seen.count(c.highest)) << "the highest amount is never drawn";
  }
}

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// Bounds may come in either order, and amounts round toward zero: 52 gives 50, -7 gives -5, and
// the int32 limits give 2147483645 and -2147483645.
INSTANTIATE_TEST_SUITE_P(
    Rows, RandomRewardTest,
    ::testing::Values(RewardCase{"Defaults", 50, 100, 50, 100},
                      RewardCase{"OneValueRoundsDown", 52, 52, 50, 50},
                      RewardCase{"BoundsSwapped", 100, 50, 50, 100},
                      RewardCase{"NegativeRoundsTowardZero", -7, -7, -5, -5},
                      RewardCase{"AcrossZero", -9, 9, -5, 5},
                      RewardCase{"TopOfTheRange", kMax, kMax, kMax - 2, kMax - 2},
                      RewardCase{"WholeRange", kMin, kMax, kMin + 3, kMax - 2},
                      RewardCase{"WholeRangeSwapped", kMax, kMin, kMin + 3, kMax - 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnergyTimerTest, WithTheDefaultsOneHundredIsTheRareOne) {
  engine::Random::Shared().Seed(99);
  EnergyTimer& timer = StartWith();
  int hundreds = 0, fifties = 0;
  // The range 50 to 100 holds 51 integers, so each is expected 1000 times. Rounding maps 50
  // through 54 to 50, five chances in 51, while 100 comes from 100 alone.
  constexpr int kDraws = 51000;
  for (int i = 0; i < kDraws; ++i) {
    const int32_t reward = timer.GetRandomReward();
    hundreds += reward == 100;
    fifties += reward == 50;
  }
  // Expected 1000 and 5000: far apart, whatever the seed.
  EXPECT_GT(hundreds, 700);
  EXPECT_LT(hundreds, 1300);
  EXPECT_GT(fifties, 4500);
  EXPECT_LT(fifties, 5500);
}

// One instance, across scenes ------------------------------------------------------------------

TEST_F(EnergyTimerTest, TheFirstTimerSurvivesSceneLoadsAndLaterCopiesRemoveThemselves) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("Rewards Menu"));
  Step(1);
  EnergyTimer* first = EnergyTimer::Instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->rewardHours, 2);
  // Differs from the scene's own value of 2, so a later copy taking over would show.
  first->rewardHours = 3;

  runtime.LoadScene("Rewards Level");
  Step(2);
  EXPECT_EQ(EnergyTimer::Instance.get(), first);
  EXPECT_FALSE(first->object().destroyed());

  // Coming back brings in the menu's own timer again, which has to give way to the surviving one.
  runtime.LoadScene("Rewards Menu");
  Step(2);
  EXPECT_EQ(EnergyTimer::Instance.get(), first);
  EXPECT_EQ(runtime.FindComponents<EnergyTimer>().size(), 1u);
  EXPECT_EQ(EnergyTimer::Instance->rewardHours, 3);
}

TEST_F(EnergyTimerTest, TwoTimersInOneSceneLeaveTheFirst) {
  Build(R"([{"name": "A", "components": [{"type": "EnergyTimer"}]},
            {"name": "B", "components": [{"type": "EnergyTimer"}]}])");
  Step(1);
  ASSERT_NE(EnergyTimer::Instance.get(), nullptr);
  EXPECT_EQ(EnergyTimer::Instance->name(), "A");
  // The whole object goes, not just its component.
  EXPECT_EQ(runtime.Find("B"), nullptr);
}

}  // namespace
}  // namespace game
