// The on-screen controls are there exactly while the runner runs: hidden through the start
// countdown, a pause with its resume countdown, and a crash with the countdown after a
// continue, and back in the frame the run goes on.
#include <functional>
#include <string>

#include "engine/services/Advertising.h"
#include "game/play/OnScreenControls.h"
#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using test::RigTest;

class OnScreenControlsTest : public RigTest {
 protected:
  /// The rig with a controls group that the pause and the controller show and hide, its
  /// buttons in a pad, a checkpoint at z = 5 and an obstacle at z = 12 in the start lane.
  void SetUp() override {
    BuildRig(R"([
      {"id": "controls", "name": "Controls", "components": [
        {"type": "OnScreenControls", "pad": {"ref": "pad"}}],
       "children": [{"id": "pad", "name": "Pad", "children": [
         {"name": "Jump"}, {"name": "Slide"}]}]},
      {"name": "Half", "position": [0, 1, 5], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 1]},
        {"type": "HalfCheckpoint"}]},
      {"name": "Block", "tag": "Obstacle", "position": [0, 1, 12], "components": [
        {"type": "BoxCollider"}]}])");
    pause().leftButtonUI = pause().rightButtonUI = &Obj("Controls");
    Step();
  }
  /// Whether a player sees the buttons.
  bool PadSeen() { return Obj("Jump").activeInHierarchy(); }
  /// Steps until `done`, checking after every frame that the buttons are seen exactly while
  /// the runner runs.
  void FollowUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int frame = 0; frame < limit && !done(); ++frame) {
      Step();
      ASSERT_EQ(PadSeen(), runner().isRunning) << "frame " << frame;
    }
    ASSERT_TRUE(done());
  }
};

TEST_F(OnScreenControlsTest, HiddenThroughTheStartCountdownAndSeenWhenTheRunStarts) {
  EXPECT_FALSE(PadSeen());
  EXPECT_TRUE(Obj("Controls").activeSelf());
  FollowUntil([&] { return runner().isRunning; });
  EXPECT_TRUE(PadSeen());
}

TEST_F(OnScreenControlsTest, HiddenThroughAPauseAndItsCountdownAndSeenAtGo) {
  FollowUntil([&] { return runner().isRunning; });
  pause().Paused();
  EXPECT_FALSE(PadSeen());
  Step(30);
  pause().Resumed();
  // The group is shown again at once; its buttons wait for the run, in the same frame.
  EXPECT_TRUE(Obj("Controls").activeSelf());
  EXPECT_FALSE(PadSeen());
  FollowUntil([&] { return runner().isRunning; }, 400);
  EXPECT_TRUE(PadSeen());
}

TEST_F(OnScreenControlsTest, HiddenAfterACrashAndThroughTheCountdownAfterAContinue) {
  FollowUntil([&] { return gc().IsDead; });
  Step();
  EXPECT_FALSE(PadSeen());
  Obj("Block").transform().SetPosition({6.0f, 1.0f, -20.0f});
  gc().ShowRewardedAd();
  std::string error;
  ASSERT_TRUE(engine::Advertising::Of(runtime).AnswerPending(true, error)) << error;
  EXPECT_FALSE(PadSeen());
  FollowUntil([&] { return runner().isRunning; }, 400);
  EXPECT_TRUE(PadSeen());
}

TEST_F(OnScreenControlsTest, WithoutARunnerOrAPadNothingBreaks) {
  Build(
      R"([{"name": "Controls", "components": [{"type": "OnScreenControls", "pad": {"ref": "pad"}}],
             "children": [{"id": "pad", "name": "Pad"}]},
            {"name": "Bare", "components": [{"type": "OnScreenControls"}]}])");
  Step(3);
  EXPECT_FALSE(Obj("Pad").activeSelf());
  EXPECT_TRUE(NoErrors());
}

}  // namespace
}  // namespace game
