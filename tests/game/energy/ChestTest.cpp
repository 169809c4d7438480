/*
 * Tests the chest's countdown, button and label by storing an opening time in the preferences,
 * building a small scene and moving the clock by hand. OpenedAgo has to come before StartWith,
 * because the stored opening is read when the scene starts. Later then moves the clock and runs
 * one frame, after which the tests read the button, the label, secondsLeft and the logged
 * milliseconds. The expected values count on the clock standing still between calls to Advance.
 */
#include "game/energy/Chest.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/play/SavedKeys.h"
#include "tests/game/energy/RewardsTestBase.h"

namespace game {
namespace {

using engine::TimeSpan;

class ChestTest : public test::RewardsTest {
 protected:
  /// A chest with its button (interactable as given) and label; its first frame runs.
  void StartWith(float msToWait, bool interactable = false) {
    // The chest finds its button and label through the ids in this text, so both objects need the
    // ids its ref fields use.
    Build(R"([
      {"id": "button", "name": "ChestButton", "components": [
        {"type": "Button", "interactable": )" +
          std::string(interactable ? "true" : "false") + R"(}]},
      {"id": "label", "name": "ChestTimer", "components": [{"type": "Text", "text": "scene"}]},
      {"name": "Chest", "components": [{"type": "Chest", "msToWait": )" +
          std::to_string(msToWait) +
          R"(, "chestButon": {"ref": "button"}, "chestTimer": {"ref": "label"}}]}])");
    Step(1);
  }
  /// Stores an opening `ago` before now.
  void OpenedAgo(TimeSpan ago) {
    // Stored as decimal ticks, so fractions of a millisecond survive. A negative span puts the
    // opening in the future.
    SavedKeys::LastChestOpen.Write(runtime.prefs(), std::to_string((clock->Now() - ago).Ticks()));
  }
  Chest& chest() { return Get<Chest>("Chest"); }
  bool ready() { return Get<engine::Button>("ChestButton").interactable; }
  const std::string& label() { return Get<engine::Text>("ChestTimer").text; }
  void Later(TimeSpan span) {
    clock->Advance(span);
    Step(1);
  }
};

struct LabelCase {
  const char* name;
  float msToWait;
  TimeSpan ago;
  const char* label;
  float secondsLeftAfter;  // what the label update leaves in the field
};

void PrintTo(const LabelCase& c, std::ostream* os) {
  *os << c.name;
}

// Each row is a wait that is still running, so one test body can demand a disabled button for all
// of them.
class ChestLabelTest : public ChestTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(ChestLabelTest, CountsDownWhileTheButtonStaysDisabled) {
  const LabelCase& c = GetParam();
  OpenedAgo(c.ago);
  // The scene hands over an enabled button on purpose: it is the stored opening that has to switch
  // it off.
  StartWith(c.msToWait, true);
  EXPECT_FALSE(ready());
  EXPECT_EQ(label(), c.label);
  EXPECT_FLOAT_EQ(chest().secondsLeft, c.secondsLeftAfter);
}

// The label cuts off hours and minutes, then rounds the seconds that remain. With 539.7 s left, 8
// minutes take 480 s and the other 59.7 s round to 60. In the hours row 7266 s less 1 s leaves
// 7265 s; two hours take 7200 s and 65 stays in the field.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChestLabelTest,
    ::testing::Values(LabelCase{"TenSecondsAfterOpening", 600000, TimeSpan::FromSeconds(10),
                                "00h 09m 50s", 590},
                      LabelCase{"LessThanHalfASecondLeft", 600000,
                                TimeSpan::FromMilliseconds(599600), "00h 00m 00s", 0.4f},
                      LabelCase{"SixtyPointFourLeft", 600000, TimeSpan::FromMilliseconds(539600),
                                "00h 01m 00s", 60.4f},
                      // The seconds part is rounded after the minutes were cut: it can read 60.
                      LabelCase{"SecondsPartRoundsUpToSixty", 600000,
                                TimeSpan::FromMilliseconds(60300), "00h 08m 60s", 539.7f},
                      // Only the part below one hour stays in the field.
                      LabelCase{"HoursAreCountedOff", 7265000 + 1000, TimeSpan::FromSeconds(1),
                                "02h 01m 05s", 65},
                      LabelCase{"MoreThanADay", 100.0f * 3600000, TimeSpan(), "100h 00m 00s", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChestTest, TheButtonIsEnabledOnceTheTimeHasPassed) {
  OpenedAgo(TimeSpan::FromMilliseconds(599600));
  StartWith(600000);
  EXPECT_FALSE(ready());
  // 599600 + 399 = 599999 ms, one millisecond short. The label already rounds to zero while the
  // button is still off, so the label can't stand in for readiness.
  Later(TimeSpan::FromMilliseconds(399));
  EXPECT_FALSE(ready());
  EXPECT_EQ(label(), "00h 00m 00s");
  // Exactly 600000 ms counts as passed: the limit is inclusive.
  Later(TimeSpan::FromMilliseconds(1));
  EXPECT_TRUE(ready());
  EXPECT_EQ(label(), "Ready");
  EXPECT_LE(chest().secondsLeft, 0.0f);
}

TEST_F(ChestTest, StartUpLogsTheMillisecondsSinceTheOpeningAndEachWaitingFrameOnce) {
  OpenedAgo(TimeSpan::FromSeconds(10));
  StartWith(600000);
  // The start-up check, then the frame's own check.
  EXPECT_EQ(log.GameLines(), (std::vector<std::string>{"10000", "10000"}));
  log.Clear();
  Later(TimeSpan::FromSeconds(1));
  EXPECT_EQ(log.GameLines(), std::vector<std::string>{"11000"});
}

TEST_F(ChestTest, ReadyAtStartUpShowsReadyAndIsQuietAfterwards) {
  OpenedAgo(TimeSpan::FromMinutes(11));
  StartWith(600000);
  EXPECT_TRUE(ready());
  EXPECT_EQ(label(), "Ready");
  // 11 minutes are 660000 ms. There is one line and not two, because a chest found ready at
  // start-up isn't checked again by the frame.
  EXPECT_EQ(log.GameLines(), std::vector<std::string>{"660000"});
  Later(TimeSpan::FromSeconds(5));
  EXPECT_EQ(log.GameLines().size(), 1u);
}

TEST_F(ChestTest, AClockSetBackBeforeTheOpeningWrapsToReady) {
  OpenedAgo(-TimeSpan::FromHours(1));
  StartWith(600000);
  EXPECT_TRUE(ready());
  EXPECT_EQ(label(), "Ready");
  // The same unsigned subtraction as expected of the chest: an opening one hour ahead gives minus
  // 36,000,000,000 ticks, which wraps to just under 2^64. Divided by 10000 ticks per millisecond
  // that is about 1.8e15, far beyond any wait and above 2^50, about 1.1e15.
  const uint64_t wrapped =
      (static_cast<uint64_t>(clock->Now().Ticks()) -
       static_cast<uint64_t>((clock->Now() + TimeSpan::FromHours(1)).Ticks())) /
      10000;
  EXPECT_EQ(log.GameLines(), std::vector<std::string>{std::to_string(wrapped)});
  EXPECT_GT(wrapped, uint64_t{1} << 50);
}

TEST_F(ChestTest, OpeningStoresTheMomentAndStartsTheCountdown) {
  OpenedAgo(TimeSpan::FromMinutes(11));
  StartWith(600000);
  ASSERT_TRUE(ready());
  clock->Advance(TimeSpan(7));  // a tick count that is not round
  chest().ChestClick();
  // The click itself disables the button; no frame has run yet.
  EXPECT_FALSE(ready());
  EXPECT_EQ(SavedKeys::LastChestOpen.Read(runtime.prefs()), std::to_string(clock->Now().Ticks()));
  Step(1);
  EXPECT_EQ(label(), "00h 10m 00s");
  Later(TimeSpan::FromSeconds(10));
  EXPECT_EQ(label(), "00h 09m 50s");
  // This is 10 minutes 10 seconds after the click, so the wait is over by 10 seconds.
  Later(TimeSpan::FromMinutes(10));
  EXPECT_TRUE(ready());
}

TEST_F(ChestTest, WithNoWaitTheChestIsReadyAgainInTheNextFrame) {
  StartWith(0);
  ASSERT_TRUE(ready());
  chest().ChestClick();
  EXPECT_FALSE(ready());
  // The clock hasn't moved since the click, so zero milliseconds have passed, and that is enough
  // for a wait of zero.
  Step(1);
  EXPECT_TRUE(ready());
  EXPECT_EQ(label(), "Ready");
}

TEST_F(ChestTest, OnTheFirstRunTheFirstFrameFindsItReady) {
  // Nothing is stored here. The disabled button makes the first frame check the time, and a
  // missing opening counts as long past.
  StartWith(600000, false);
  EXPECT_TRUE(ready());
  EXPECT_EQ(label(), "Ready");
}

TEST_F(ChestTest, OnTheFirstRunAnEnabledButtonIsLeftAsTheSceneHasIt) {
  // With an enabled button and no stored opening neither start-up nor the frame checks anything,
  // so the label keeps the scene's text and the log stays empty.
  StartWith(600000, true);
  EXPECT_TRUE(ready());
  EXPECT_EQ(label(), "scene");
  EXPECT_TRUE(log.GameLines().empty());
}

TEST_F(ChestTest, AnUnreadableOpeningCountsAsTheFirstRunWithAWarning) {
  // A word, a negative number, a trailing space and a number too large for 64 bits: the whole text
  // has to be a valid tick count.
  for (const char* text : {"soon", "-5", "12 ", "99999999999999999999999"}) {
    SCOPED_TRACE(text);
    // Cleared for each text, so the warning count below belongs to this one alone.
    log.Clear();
    SavedKeys::LastChestOpen.Write(runtime.prefs(), text);
    StartWith(600000, false);
    EXPECT_TRUE(ready());
    EXPECT_EQ(label(), "Ready");
    EXPECT_EQ(EngineWarnings().size(), 1u);
  }
}

TEST_F(ChestTest, MsToWaitSetsTenMinutes) {
  StartWith(5);
  chest().MsToWait();
  EXPECT_EQ(chest().msToWait, 600000.0f);
}

TEST_F(ChestTest, WithoutButtonOrLabelItStillCountsAndStopsCheckingOnceReady) {
  OpenedAgo(TimeSpan::FromSeconds(10));
  Build(R"([{"name": "Chest", "components": [{"type": "Chest", "msToWait": 20000}]}])");
  Step(1);
  EXPECT_FLOAT_EQ(chest().secondsLeft, 10.0f);
  // The full 20000 ms have now passed. The chest has to remember being ready by itself, as there
  // is no button to hold that state.
  Later(TimeSpan::FromSeconds(10));
  log.Clear();
  Later(TimeSpan::FromSeconds(1));
  EXPECT_TRUE(log.GameLines().empty()) << "a ready chest checks no more";
  chest().ChestClick();
  Step(1);
  // The click starts the checks again, and with the clock unmoved the first one logs zero.
  EXPECT_EQ(log.GameLines(), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace game
