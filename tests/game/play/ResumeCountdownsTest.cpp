// The two stand-alone countdowns that end by starting the runner and the song.
#include "engine/anim/Animator.h"
#include "engine/ui/RichText.h"
#include "game/play/ReceiveButton.h"
#include "game/play/ResumebuttonMenu.h"
#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using test::RigTest;

class ResumeCountdownsTest : public RigTest {
 protected:
  /// The rig with a countdown component of `type` whose scene flags are `flags`. The
  /// controller's own start countdown is held unless `controllerStarts`.
  void BuildCountdown(const std::string& type, const std::string& flags,
                      bool controllerStarts = false) {
    BuildRig(R"([
      {"id": "label", "name": "OwnCountdown", "components": [{"type": "RichText"}]},
      {"id": "jump", "name": "JumpButton"},
      {"name": "Countdowns", "components": [{"type": ")" +
             type + R"(", "playerController": {"ref": "rig/hero"},
         "gameController": {"ref": "rig/gc"}, "countdownText": {"ref": "label"},
         "countdownTextobj": {"ref": "label"}, "leftButtonUI": {"ref": "rig/left"},
         "rightButtonUI": {"ref": "rig/right"}, "jumpButtonUI": {"ref": "jump"})" +
             flags + "}]}]");
    Step();
    if (!controllerStarts) gc().start_the_timer = false;
  }
  /// The distinct texts the label shows until `done`, in order.
  std::vector<std::string> LabelsUntil(const std::function<bool()>& done) {
    std::vector<std::string> shown;
    StepUntil([&] {
      const std::string& text = Get<engine::RichText>("OwnCountdown").text;
      if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
      return done();
    });
    return shown;
  }
  const std::vector<std::string> kCountdown{"3", "2", "1", "0", "GO"};
};

TEST_F(ResumeCountdownsTest, PressedHoldsTheGameAndKeepsHoldingIt) {
  BuildCountdown("ResumebuttonMenu", "", true);
  EXPECT_FALSE(Obj("OwnCountdown").activeSelf());
  RunUntilStarted();
  song().Play();
  auto& menu = Get<ResumebuttonMenu>("Countdowns");
  menu.startTimer = true;
  menu.time = 1.5f;
  menu.Pressed();
  EXPECT_FLOAT_EQ(menu.time, 3.0f);
  EXPECT_FALSE(menu.startTimer);
  EXPECT_TRUE(menu.GameIsPaused);
  EXPECT_TRUE(song().isPaused());
  EXPECT_FALSE(runner().isRunning);
  EXPECT_TRUE(Get<engine::Animator>("herolevel1").GetBool("Idle"));
  EXPECT_FALSE(Obj("LeftButton").activeSelf());
  EXPECT_FALSE(Obj("RightButton").activeSelf());
  EXPECT_FALSE(Obj("JumpButton").activeSelf());
  EXPECT_EQ(runtime.timeScale(), 0.0f);

  runtime.SetTimeScale(1.0f);
  Step();
  EXPECT_EQ(runtime.timeScale(), 0.0f);  // pressed again in the frame
  EXPECT_FALSE(runner().isRunning);
}

TEST_F(ResumeCountdownsTest, EachCountsDownThenStartsTheRunnerAndTheSong) {
  for (const char* type : {"ResumebuttonMenu", "ReceiveButton"}) {
    SCOPED_TRACE(type);
    BuildCountdown(type, R"(, "startTimer": true)");
    Obj("OwnCountdown").SetActive(true);
    const auto shown = LabelsUntil([&] { return runner().isRunning; });
    EXPECT_EQ(shown, kCountdown);
    EXPECT_TRUE(song().isPlaying());
    StepSeconds(1.0f);
    EXPECT_FALSE(Obj("OwnCountdown").activeSelf());  // hidden a second after "GO"

    // The start repeats every frame: a stopped runner is started again at once.
    runner().isRunning = false;
    Step();
    EXPECT_TRUE(runner().isRunning);
    const float songAt = song().time();
    StepSeconds(0.5f);
    EXPECT_GT(song().time(), songAt);  // left playing, not started over
  }
}

TEST_F(ResumeCountdownsTest, EachLandingExactlyOnZeroStillShowsGoAndHidesIt) {
  constexpr float kSixteenth = 0.0625f;  // three seconds are exactly 48 frames
  for (const char* type : {"ResumebuttonMenu", "ReceiveButton"}) {
    SCOPED_TRACE(type);
    BuildCountdown(type, "");
    // Set going after the first frame, so that every frame of the count is a sixteenth.
    if (std::string(type) == "ResumebuttonMenu")
      Get<ResumebuttonMenu>("Countdowns").startTimer = true;
    else
      Get<ReceiveButton>("Countdowns").startTimer = true;
    Obj("OwnCountdown").SetActive(true);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 100 && !runner().isRunning; ++frame) {
      Step(1, kSixteenth);
      const std::string& text = Get<engine::RichText>("OwnCountdown").text;
      if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    EXPECT_EQ(shown, kCountdown);
    Step(17, kSixteenth);
    EXPECT_FALSE(Obj("OwnCountdown").activeSelf());
  }
}

TEST_F(ResumeCountdownsTest, NothingStartsWhileTheirFlagsStayAsBuilt) {
  for (const char* type : {"ResumebuttonMenu", "ReceiveButton"}) {
    SCOPED_TRACE(type);
    BuildCountdown(type, "");
    StepSeconds(6.0f);
    EXPECT_FALSE(runner().isRunning);
    EXPECT_FALSE(song().isPlaying());
  }
}

TEST_F(ResumeCountdownsTest, EachSkipsWhatTheSceneLeftEmpty) {
  // Only its flags, or every reference but the runner's.
  for (const bool withController : {false, true}) {
    for (const std::string type : {"ResumebuttonMenu", "ReceiveButton"}) {
      SCOPED_TRACE(type + (withController ? " without the runner" : " bare"));
      if (withController) {
        BuildCountdown(type, R"(, "startTimer": true, "playerController": null)");
      } else {
        BuildRig(R"([{"name": "Countdowns", "components": [{"type": ")" + type +
                 R"(", "startTimer": true}]}])");
        Step();
        gc().start_the_timer = false;
      }
      StepSeconds(4.5f);
      EXPECT_TRUE(NoErrors());
      EXPECT_FALSE(runner().isRunning);
      EXPECT_EQ(song().isPlaying(), withController);  // the song starts all the same
      if (type == "ResumebuttonMenu") {
        auto& menu = Get<ResumebuttonMenu>("Countdowns");
        menu.Pressed();
        Step();
        EXPECT_TRUE(NoErrors());
        EXPECT_TRUE(menu.GameIsPaused);
        EXPECT_EQ(runtime.timeScale(), 0.0f);  // the game is held all the same
        EXPECT_FALSE(song().isPlaying());
      }
      runtime.SetTimeScale(1.0f);
    }
  }
}

TEST_F(ResumeCountdownsTest, ReceiveButtonPausedDoesNotStart) {
  BuildCountdown("ReceiveButton", R"(, "startTimer": true, "GameIsPaused": true)");
  StepSeconds(5.0f);
  EXPECT_FALSE(runner().isRunning);
  EXPECT_EQ(Get<engine::RichText>("OwnCountdown").text, "GO");
}

}  // namespace
}  // namespace game
