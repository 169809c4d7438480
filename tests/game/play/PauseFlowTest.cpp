// Pausing, the countdown after a resume, and the run going on after it.
#include "engine/anim/Animator.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using engine::Key;
using test::RigTest;

class PauseFlowTest : public RigTest {
 protected:
  void SetUp() override {
    BuildRig();
    Step();
  }
  /// Runs a while, with the song playing.
  void RunABit() {
    RunUntilStarted();
    song().Play();
    StepSeconds(1.0f);
  }
  std::string Label() { return Get<engine::RichText>("ResumeCountdown").text; }
  bool LabelShown() { return Obj("ResumeCountdown").activeSelf(); }
  /// The distinct texts the resume label shows from the next frame until "GO", in order.
  std::vector<std::string> CountdownToGo() {
    std::vector<std::string> shown;
    for (int frame = 0; frame < 600 && (shown.empty() || shown.back() != "GO"); ++frame) {
      Step();
      const std::string text = LabelShown() ? Label() : "";
      if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
    }
    return shown;
  }
  const std::vector<std::string> kCountdown{"3", "2", "1", "0", "GO"};
};

TEST_F(PauseFlowTest, PausingADuringRunFreezesEverything) {
  RunABit();
  gc().coinScore = 4;
  pause().Paused();
  EXPECT_TRUE(pause().GameIsPaused);
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_TRUE(Obj("PauseMenu").activeSelf());
  EXPECT_FALSE(Obj("LeftButton").activeSelf());
  EXPECT_FALSE(Obj("RightButton").activeSelf());
  EXPECT_EQ(Get<engine::Text>("PausedCoins").text, "4");
  EXPECT_FALSE(runner().isRunning);
  EXPECT_TRUE(Get<engine::Animator>("herolevel1").GetBool("Idle"));
  EXPECT_TRUE(song().isPaused());
  const float z = RunnerZ();
  const float songAt = song().time();
  Step(120);
  EXPECT_FLOAT_EQ(RunnerZ(), z);
  EXPECT_FLOAT_EQ(song().time(), songAt);
}

TEST_F(PauseFlowTest, WhilePausedThePauseIsAppliedAgainEveryFrame) {
  RunABit();
  pause().Paused();
  runtime.SetTimeScale(1.0f);
  Obj("PauseMenu").SetActive(false);
  Step();
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_TRUE(Obj("PauseMenu").activeSelf());
}

TEST_F(PauseFlowTest, ResumeCountsDownThenTheRunAndTheSongGoOn) {
  RunABit();
  pause().Paused();
  const float z = RunnerZ();
  const float songAt = song().time();
  Step(30);
  pause().Resumed();
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_FALSE(Obj("PauseMenu").activeSelf());
  EXPECT_TRUE(Obj("LeftButton").activeSelf());
  EXPECT_TRUE(LabelShown());
  EXPECT_EQ(CountdownToGo(), kCountdown);
  // The countdown ran with the runner and the song held.
  EXPECT_FLOAT_EQ(RunnerZ(), z);
  EXPECT_TRUE(runner().isRunning);  // "GO": the run goes on
  EXPECT_TRUE(song().isPlaying());
  // From where it paused: the runner moves from the next frame on, and so does the song.
  EXPECT_EQ(song().time(), songAt);
  Step(30);
  EXPECT_GT(RunnerZ(), z + 2.0f);
  const double ran = (RunnerZ() - z) / runner().speed;
  const double played = (song().time() - songAt) / song().pitch;
  EXPECT_NEAR(played, ran, 1e-3);
  StepSeconds(1.0f);
  EXPECT_FALSE(LabelShown());  // "GO" is hidden after a second
}

TEST_F(PauseFlowTest, PausingTheCountdownStartsItAgainFromThree) {
  RunABit();
  pause().Paused();
  pause().Resumed();
  StepSeconds(1.2f);
  EXPECT_EQ(Label(), "2");
  pause().Paused();
  Step(30);
  EXPECT_EQ(Label(), "2");  // frozen
  EXPECT_FLOAT_EQ(pause().timey, 3.0f);
  pause().Resumed();
  EXPECT_EQ(CountdownToGo(), kCountdown);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_TRUE(song().isPlaying());
}

TEST_F(PauseFlowTest, SpaceDuringTheStartCountdownHoldsItUntilTheResumeCountdownEnds) {
  StepSeconds(1.0f);
  Press({Key::Space});
  EXPECT_TRUE(pause().GameIsPaused);
  const float held = gc().time;
  Step(60);
  EXPECT_FLOAT_EQ(gc().time, held);
  Press({Key::Space});
  EXPECT_FALSE(pause().GameIsPaused);
  EXPECT_EQ(CountdownToGo(), kCountdown);
  EXPECT_NEAR(gc().time, held, 1e-5f);  // the start countdown waited
  EXPECT_FALSE(runner().isRunning);
  RunUntilStarted();                 // then it goes on and starts the run
  EXPECT_FALSE(song().isPlaying());  // the song waits for its trigger
}

TEST_F(PauseFlowTest, AHideRoutineOutlivesAPause) {
  RunABit();
  pause().Paused();
  pause().Resumed();
  EXPECT_EQ(CountdownToGo(), kCountdown);
  StepSeconds(0.5f);  // the hide routine of "GO" is half way
  pause().Paused();
  Step(60);
  pause().Resumed();
  StepSeconds(0.3f);
  EXPECT_TRUE(LabelShown());
  EXPECT_EQ(Label(), "3");
  StepSeconds(0.3f);  // the old routine ends: label hidden, count back at 3
  EXPECT_FALSE(LabelShown());
  EXPECT_NEAR(pause().timey, 3.0f, 0.05f);
  // The count goes on behind the hidden label and the run still goes on at its end.
  EXPECT_FALSE(runner().isRunning);
  ASSERT_TRUE(StepUntil([&] { return runner().isRunning; }, 300));
  EXPECT_TRUE(song().isPlaying());
}

TEST_F(PauseFlowTest, ADeadRunnerIsNotStartedAgain) {
  RunABit();
  runner().Crash();
  Step();
  pause().Paused();
  pause().Resumed();
  CountdownToGo();
  Step(30);
  EXPECT_FALSE(runner().isRunning);
  EXPECT_TRUE(gc().IsDead);
}

TEST_F(PauseFlowTest, ARunnerStoppedAtTheFinishIsNotStartedAgain) {
  RunABit();
  // A finish reported in the very frame of the pause.
  pause().Paused();
  gc().levelFinished = true;
  pause().Resumed();
  CountdownToGo();
  Step(30);
  EXPECT_FALSE(runner().isRunning);
  EXPECT_FALSE(song().isPlaying());
}

TEST_F(PauseFlowTest, StoppedTimeWithoutAPromptIsNoPromptHold) {
  RunABit();
  // Game time stopped by something other than a prompt: at "GO" the run simply goes on.
  runtime.SetTimeScale(0.0f);
  pause().Paused();
  pause().Resumed();
  EXPECT_EQ(CountdownToGo(), kCountdown);
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_TRUE(song().isPlaying());
  const float z = RunnerZ();
  Step(30);
  EXPECT_GT(RunnerZ(), z + 1.0f);
}

TEST_F(PauseFlowTest, APauseAroundTheStartsGoHoldsTheStartUntilTheResumesGo) {
  // Frames from the first one until the start countdown shows "GO".
  int goFrame = 0;
  while (Get<engine::RichText>("Countdown").text != "GO") {
    ASSERT_LT(++goFrame, 400);
    Step();
  }
  for (int offset : {-2, -1, 0, 1, 2}) {
    SCOPED_TRACE("Space " + std::to_string(offset) + " frames from the start's GO");
    BuildRig();
    Step();
    Step(goFrame - 1 + offset);
    Press({Key::Space});
    ASSERT_TRUE(pause().GameIsPaused);
    Step(30);
    Press({Key::Space});
    ASSERT_FALSE(pause().GameIsPaused);
    ASSERT_TRUE(StepUntil([&] { return runner().isRunning || Label() == "GO"; }, 400));
    EXPECT_EQ(Label(), "GO");  // not started before the resume countdown ends
    // Then the start countdown goes on from where it was held, a few frames at most.
    EXPECT_TRUE(StepUntil([&] { return runner().isRunning; }, 6));
    const float z = RunnerZ();
    StepSeconds(1.0f);
    EXPECT_GT(RunnerZ(), z + 4.0f);
  }
}

TEST_F(PauseFlowTest, CountdownsLandingExactlyOnZeroStillEndInGo) {
  constexpr float kSixteenth = 0.0625f;  // three seconds are exactly 48 frames
  std::vector<std::string> start;
  for (int frame = 0; frame < 100 && !runner().isRunning; ++frame) {
    Step(1, kSixteenth);
    const std::string& text = Get<engine::RichText>("Countdown").text;
    if (start.empty() || start.back() != text) start.push_back(text);
  }
  EXPECT_EQ(start, (std::vector<std::string>{"3", "2", "1", "0", "GO"}));
  song().Play();
  Step(16, kSixteenth);

  pause().Paused();
  pause().Resumed();
  std::vector<std::string> resume;
  for (int frame = 0; frame < 100 && Label() != "GO"; ++frame) {
    Step(1, kSixteenth);
    if (resume.empty() || resume.back() != Label()) resume.push_back(Label());
  }
  EXPECT_EQ(resume, kCountdown);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_TRUE(song().isPlaying());
  Step(17, kSixteenth);
  EXPECT_FALSE(LabelShown());
}

// Focus -----------------------------------------------------------------------------------

TEST_F(PauseFlowTest, LosingFocusWhileRunningPauses) {
  RunABit();
  Focus(true);
  Step();
  EXPECT_TRUE(pause().GameIsPaused);
  EXPECT_TRUE(pause().pausedtheGame);
  EXPECT_EQ(runtime.timeScale(), 0.0f);
  EXPECT_EQ(log.GameLines().back(), "Lost Focus");
  // Regaining it with the runner stopped by that pause changes nothing.
  log.Clear();
  Focus(false);
  Step();
  EXPECT_TRUE(pause().GameIsPaused);
  EXPECT_FALSE(log.Contains("Has Focus"));
}

TEST_F(PauseFlowTest, LosingFocusWhileNotRunningDoesNothing) {
  StepSeconds(1.0f);  // the start countdown
  Focus(true);
  Step();
  EXPECT_FALSE(pause().GameIsPaused);
  EXPECT_FALSE(pause().pausedtheGame);
  Focus(false);
  Step();
  EXPECT_FALSE(log.Contains("Lost Focus"));
  EXPECT_FALSE(log.Contains("Has Focus"));
}

TEST_F(PauseFlowTest, LosingFocusRightAfterARewardedRespawnOnlyLogs) {
  RunABit();
  gc().rewardedRespawn = true;
  Focus(true);
  Step();
  EXPECT_FALSE(pause().GameIsPaused);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_EQ(log.GameLines().back(), "Lost Focus");
}

TEST_F(PauseFlowTest, RegainingFocusWhileRunningAfterAFocusPausePausesAgain) {
  RunABit();
  Focus(true);
  Step();
  pause().Resumed();
  CountdownToGo();
  ASSERT_TRUE(runner().isRunning);
  Focus(false);
  Step();
  EXPECT_TRUE(pause().GameIsPaused);
  EXPECT_EQ(log.GameLines().back(), "Has Focus");
}

TEST_F(PauseFlowTest, RegainingFocusWithARewardedRespawnClearsItInstead) {
  RunABit();
  Focus(true);
  Step();
  pause().Resumed();
  CountdownToGo();
  gc().rewardedRespawn = true;
  Focus(false);
  Step();
  EXPECT_FALSE(pause().GameIsPaused);
  EXPECT_FALSE(gc().rewardedRespawn);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_EQ(log.GameLines().back(), "Has Focus");
}

TEST_F(PauseFlowTest, LosingFocusWhileAPromptHoldsTheRunPauses) {
  RunABit();
  runtime.SetTimeScale(0.0f);
  Focus(true);
  Step();
  EXPECT_TRUE(pause().GameIsPaused);
  EXPECT_FALSE(runner().isRunning);
}

}  // namespace
}  // namespace game
