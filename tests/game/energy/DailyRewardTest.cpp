/*
 * Tests claiming a timed reward and the countdown to the next one, with an EnergyTimer in the
 * scene deciding whether a reward is due. StartWith builds the scene and runs its first frame;
 * ClaimReward then changes the label and button at once, while the passing of time shows after
 * Later has moved the clock and run a frame.
 */
#include "game/energy/DailyReward.h"

#include <memory>
#include <string>

#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/energy/EnergyTimer.h"
#include "game/play/SavedKeys.h"
#include "tests/game/energy/RewardsTestBase.h"

namespace game {
namespace {

using engine::TimeSpan;

class DailyRewardTest : public test::RewardsTest {
 protected:
  void StartWith(bool withTimer) {
    // The timer object is optional, so its text carries its own trailing comma and the list stays
    // valid JSON either way.
    Build(std::string("[") +
          (withTimer ? R"({"name": "Timer", "components": [{"type": "EnergyTimer"}]},)" : "") +
          R"(
      {"id": "button", "name": "RewardButton", "components": [{"type": "Button"}]},
      {"id": "timer", "name": "RewardTimer", "components": [{"type": "Text"}]},
      {"id": "amount", "name": "RewardAmount", "components": [{"type": "Text", "text": "?"}]},
      {"name": "DailyReward", "components": [{"type": "DailyReward",
        "rewardButton": {"ref": "button"}, "rewardTimer": {"ref": "timer"},
        "rewardAmount": {"ref": "amount"}}]}])");
    Step(1);
  }
  DailyReward& reward() { return Get<DailyReward>("DailyReward"); }
  bool enabled() { return Get<engine::Button>("RewardButton").interactable; }
  const std::string& timer() { return Get<engine::Text>("RewardTimer").text; }
  const std::string& amount() { return Get<engine::Text>("RewardAmount").text; }
  void Later(TimeSpan span) {
    clock->Advance(span);
    Step(1);
  }
};

TEST_F(DailyRewardTest, ADueRewardIsClaimedOnceThenCountsDown) {
  StartWith(true);
  EXPECT_TRUE(enabled());
  EXPECT_EQ(timer(), "Ready");
  reward().ClaimReward();
  // The amount varies between claims, so the test holds it to its rule: a multiple of 5 from 50 to
  // 100.
  EXPECT_EQ(reward().lastReward % 5, 0);
  EXPECT_GE(reward().lastReward, 50);
  EXPECT_LE(reward().lastReward, 100);
  EXPECT_EQ(amount(), "+" + std::to_string(reward().lastReward));
  EXPECT_FALSE(enabled());
  EXPECT_EQ(timer(), "06h 00m 00s");
  EXPECT_FALSE(SavedKeys::KESTRELBAY_DAILY_REWARD_TIME.Read(runtime.prefs()).empty());

  const int32_t first = reward().lastReward;
  reward().ClaimReward();  // not due: nothing happens
  EXPECT_EQ(reward().lastReward, first);

  // 5 h 59 min 59.5 s are left. This label rounds up, unlike the chest's, which rounds to the
  // nearest second.
  Later(TimeSpan::FromMilliseconds(500));
  EXPECT_EQ(timer(), "06h 00m 00s") << "a part of a second left shows as a whole one";
  Later(TimeSpan::FromMilliseconds(500));
  EXPECT_EQ(timer(), "05h 59m 59s");
  // One second has passed since the claim, so this lands on exactly six hours, and that moment
  // already counts as due.
  Later(TimeSpan::FromHours(6) - TimeSpan::FromSeconds(1));
  EXPECT_TRUE(enabled());
  EXPECT_EQ(timer(), "Ready");
}

TEST_F(DailyRewardTest, AFreshInstallReadsReadyOnTheDevicesMovingClock) {
  // The device clock is a little later at every reading.
  class MovingClock : public engine::WallClock {
   public:
    engine::DateTime Now() const override {
      // Two readings within one frame differ, so a due time taken from one reading may lie after
      // or before the next. A reward that is due now must not flicker into a countdown because of
      // it.
      now_ = now_ + TimeSpan(100);  // ten microseconds
      return now_;
    }

   private:
    mutable engine::DateTime now_ = test::kRewardsNoon;
  };
  runtime.SetClock(std::make_unique<MovingClock>());
  // The fixture's pointer belongs to the clock just replaced. Later would use it, so this test
  // moves on with Step alone.
  clock = nullptr;
  StartWith(true);
  for (int frame = 0; frame < 3; ++frame, Step(1)) {
    EXPECT_EQ(timer(), "Ready");
    EXPECT_TRUE(enabled());
  }
}

TEST_F(DailyRewardTest, WithoutATimerTheButtonStaysOff) {
  StartWith(false);
  EXPECT_FALSE(enabled());
  // With no timer to ask, a claim is refused: the amount label and lastReward keep their starting
  // values.
  reward().ClaimReward();
  EXPECT_EQ(amount(), "?");
  EXPECT_EQ(reward().lastReward, 0);
}

TEST_F(DailyRewardTest, MissingControlsAreSkipped) {
  Build(R"([{"name": "Timer", "components": [{"type": "EnergyTimer"}]},
            {"name": "DailyReward", "components": [{"type": "DailyReward"}]}])");
  Step(1);
  reward().ClaimReward();
  Step(1);
  EXPECT_NE(reward().lastReward, 0);
  // The claim went through without any controls, and the timer has started the next wait.
  EXPECT_FALSE(EnergyTimer::Instance->CanRewardNow());
}

}  // namespace
}  // namespace game
