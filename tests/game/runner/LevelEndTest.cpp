/*
 * Runs the rig's runner into each of four level finishes and checks how the level ends. Crossing
 * stops the run, pauses the song and raises the stored "levelReached" to the finish's own level,
 * but does not lower it. LevelEnd then opens a popup and reports an event while staying in the
 * level; the other three change the scene. Stored values have to be set before BuildFinish when
 * the finish should see them at start, and Cross comes last.
 */
#include "game/runner/LevelEnd.h"

#include "engine/services/Analytics.h"
#include "game/runner/LevelEndForth.h"
#include "game/runner/LevelEndSecond.h"
#include "game/runner/LevelEndThird.h"
#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using test::RigTest;

class LevelEndTest : public RigTest {
 protected:
  /// The rig with a finish of class `type` at z = 20, and a crate beside the track.
  void BuildFinish(const std::string& type) {
    // The finish object carries the popup opener, tracker and scene transition for every type.
    // Only the references differ, so a type can reach just the parts named here.
    const std::string leaving =
        type == "LevelEnd"
            ? R"("popupOpener": {"ref": "finish"}, "analyticsEvent": {"ref": "finish"})"
            : R"("sceneTransition": {"ref": "finish"})";
    BuildRig(R"([
      {"id": "finish", "name": "Finish", "position": [0, 1, 20], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [4, 3, 1]},
        {"type": "PopupOpener", "popup": {"ref": "popup"}},
        {"type": "AnalyticsTracker", "eventName": "level_end"},
        {"type": "SceneTransition", "scene": "Elsewhere", "duration": 0.1},
        {"type": ")" +
             type +
             R"(", "playerController": {"ref": "rig/hero"}, "gameController": {"ref": "rig/gc"},
         )" + leaving +
             R"(}]},
      {"id": "popup", "name": "Popup", "active": false},
      {"name": "crate", "position": [6, 1, 0], "components": [{"type": "BoxCollider"}]}
    ])");
    Step();
  }
  void Cross() {
    RunUntilStarted();
    // Started before the crossing, so that the later checks for a paused song have something to
    // pause.
    song().Play();
    ASSERT_TRUE(StepUntil([&] { return !runner().isRunning; }, 600));
  }
  // The default of -1 tells "nothing stored" apart from a real level.
  int LevelReached() { return runtime.prefs().GetInt("levelReached", -1); }
};

// The result is the larger of the stored level and the finish's own: 2 for LevelEnd, 3 for
// LevelEndSecond, 4 for LevelEndThird and 5 for LevelEndForth. So LevelEndThird turns 1 into 4 but
// leaves 5 alone.
TEST_F(LevelEndTest, EachFinishRaisesTheLevelReachedOnlyUpwards) {
  struct Case {
    std::string type;
    int stored;  // -1: nothing stored
    int expected;
  };
  const Case cases[] = {
      {"LevelEnd", -1, 2},      {"LevelEnd", 1, 2},       {"LevelEnd", 2, 2},
      {"LevelEnd", 6, 6},       {"LevelEndSecond", 2, 3}, {"LevelEndSecond", 3, 3},
      {"LevelEndSecond", 6, 6}, {"LevelEndThird", 1, 4},  {"LevelEndThird", 3, 4},
      {"LevelEndThird", 5, 5},  {"LevelEndForth", 4, 5},  {"LevelEndForth", 5, 5},
      {"LevelEndForth", 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " with " + std::to_string(c.stored) + " stored");
    // Preferences outlive a scene, so without this the level of one case would leak into the next.
    runtime.prefs().DeleteAll();
    if (c.stored >= 0) runtime.prefs().SetInt("levelReached", c.stored);
    BuildFinish(c.type);
    Cross();
    EXPECT_EQ(LevelReached(), c.expected);
    EXPECT_FALSE(song().isPlaying());
    if (c.type != "LevelEnd") {  // let the transition finish before the next case
      ASSERT_TRUE(StepUntil([&] { return runtime.activeScene().name() == "Elsewhere"; }, 120));
    }
  }
}

// The value read at start is out of date by the time of the crossing. A finish that compared
// against it would write its own level, 5 at most, over the 7.
TEST_F(LevelEndTest, ALevelRaisedAfterSceneStartIsNeverLowered) {
  for (const char* type : {"LevelEnd", "LevelEndSecond", "LevelEndThird", "LevelEndForth"}) {
    SCOPED_TRACE(type);
    runtime.prefs().DeleteAll();
    BuildFinish(type);
    runtime.prefs().SetInt("levelReached", 7);  // raised after the finish read it
    Cross();
    EXPECT_EQ(LevelReached(), 7);
    if (std::string(type) != "LevelEnd") {
      ASSERT_TRUE(StepUntil([&] { return runtime.activeScene().name() == "Elsewhere"; }, 120));
    }
  }
}

TEST_F(LevelEndTest, LevelEndStopsTheRunOpensThePopupAndReports) {
  BuildFinish("LevelEnd");
  // Counted after the build and compared as a difference, so events already recorded do not
  // matter.
  const size_t eventsBefore = engine::Analytics::Of(runtime).eventCount();
  Cross();
  const float stoppedAt = RunnerZ();
  // The finish box begins at z = 19.5, and the runner's own depth lets it touch a little earlier,
  // hence the looser 18.
  EXPECT_GT(stoppedAt, 18.0f);
  EXPECT_TRUE(song().isPaused());
  EXPECT_TRUE(Obj("Popup").activeSelf());
  EXPECT_EQ(engine::Analytics::Of(runtime).eventCount(), eventsBefore + 1);
  EXPECT_EQ(engine::Analytics::Of(runtime).recentEvents().back()["event"], "level_end");
  // Sixty more frames show that the runner really stands still and that no scene change was merely
  // delayed.
  Step(60);
  EXPECT_FLOAT_EQ(RunnerZ(), stoppedAt);
  EXPECT_EQ(runtime.activeScene().name(), "Level1");
}

TEST_F(LevelEndTest, SceneChangingFinishesLeaveTheLevel) {
  for (const char* type : {"LevelEndSecond", "LevelEndThird", "LevelEndForth"}) {
    SCOPED_TRACE(type);
    BuildFinish(type);
    const size_t eventsBefore = engine::Analytics::Of(runtime).eventCount();
    Cross();
    EXPECT_TRUE(song().isPaused());
    // Checked before the wait below, because the popup belongs to the level that the transition
    // leaves.
    EXPECT_FALSE(Obj("Popup").activeSelf());
    EXPECT_EQ(engine::Analytics::Of(runtime).eventCount(), eventsBefore);
    ASSERT_TRUE(StepUntil([&] { return runtime.activeScene().name() == "Elsewhere"; }, 120));
  }
}

TEST_F(LevelEndTest, OtherCollidersChangeNothing) {
  for (const char* type : {"LevelEnd", "LevelEndSecond", "LevelEndThird", "LevelEndForth"}) {
    SCOPED_TRACE(type);
    runtime.prefs().DeleteAll();
    BuildFinish(type);
    MoveTo("crate", "Finish");
    // Leaves time for a delayed effect, such as the short scene transition, to show itself.
    Step(30);
    EXPECT_EQ(LevelReached(), -1);
    EXPECT_FALSE(Obj("Popup").activeSelf());
    EXPECT_EQ(runtime.activeScene().name(), "Level1");
  }
}

}  // namespace
}  // namespace game
