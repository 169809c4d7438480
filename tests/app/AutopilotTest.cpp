/*
 * Runs the autopilot in a live runtime at a fixed frame step and compares its predictions and
 * choices with what the runner really does. The fixture chains the hand-fed keys into the
 * autopilot and the autopilot into the runtime, so a test can press keys itself or let the
 * autopilot drive. A test that looks at the runner calls Build first, which loads the track and
 * starts the run; Frames and RunTo then advance time. The parameterised cases lay pieces on the
 * track and check the take-off, lane and capsule height recorded on the way past.
 */
#include "app/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"
#include "engine/physics/CharacterController.h"
#include "game/runner/PlayerController.h"

namespace app {
namespace {

constexpr float kDt = 1.0f / 60.0f;

/// Presses keys in chosen frames, under the autopilot.
class FedKeys : public engine::InputSource {
 public:
  void PressNext(engine::Key key) { next_.push_back(key); }
  // Keys from the last poll are released before the queued ones are pressed, so a queued key is
  // held from one poll to the next. The exchange empties the queue; otherwise the key would be
  // pressed again at every poll.
  void Poll(engine::InputState& state, std::vector<bool>&) override {
    for (engine::Key key : down_) state.ReleaseKey(key);
    down_ = std::exchange(next_, {});
    for (engine::Key key : down_) state.PressKey(key);
  }

 private:
  std::vector<engine::Key> next_;
  std::vector<engine::Key> down_;
};

/// A straight track with the game's own pieces and a runner built like the levels' one.
class AutopilotTest : public ::testing::Test {
 protected:
  AutopilotTest() : autopilot(runtime) {
    autopilot.SetSource(&keys);
    runtime.SetInputSource(&autopilot);
  }
  // Members are destroyed after this body, so the key source and the autopilot still exist while
  // the runtime shuts down.
  ~AutopilotTest() override { runtime.Shutdown(); }

  /// `pieces`: extra objects (JSON list items) placed on the track.
  void Build(const std::string& pieces, float speed = 5.0f) {
    std::string objects = R"([
      {"name": "MobileInput", "components": [{"type": "MobileInput"}]},
      {"name": "Runner", "tag": "Player", "position": [0, -0.2, 0], "components": [
        {"type": "CharacterController", "height": 1.2, "radius": 0.3, "center": [0, 0.8, 0],
         "stepOffset": 0.2},
        {"type": "PlayerController", "speed": SPEED, "LANE_DISTANCE": 1}]},
      {"prefab": "GroundTile", "at": [[0, 0, -20], [0, 0, 0], [0, 0, 20], [0, 0, 40]]})";
    // The search is case-sensitive, so it passes over the "speed" key and finds the placeholder. A
    // speed of 5 becomes 5.000000, which is a valid JSON number.
    objects.replace(objects.find("SPEED"), 5, std::to_string(speed));
    // The pieces are joined in after a comma, so the text may hold several items separated by
    // commas but must not end with one.
    if (!pieces.empty()) objects += ", " + pieces;
    objects += "]";
    nlohmann::json root;
    root["objects"] = nlohmann::json::parse(objects);
    engine::SceneLoader loader(runtime.config().contentDir / "prefabs");
    std::string error;
    auto data = loader.LoadJson("Track", root, "Track.json", error);
    // The ASSERT macros return without a value, so this helper has to stay void.
    ASSERT_TRUE(data) << error;
    ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();
    Frames(1);
    runner().StartRunning();
    Frames(3);  // settle on the ground
    ASSERT_TRUE(runner().isGrounded);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kDt);
  }
  /// Runs until the runner's z passes `z` (or it stops); each frame is shown to `watch`.
  void RunTo(float z, const std::function<void()>& watch = {}) {
    // The cap of 3000 frames is 50 seconds of game time; it ends the loop if the runner keeps
    // running but never gets to z.
    for (int i = 0; i < 3000 && runner().isRunning && at().z < z; ++i) {
      Frames(1);
      if (watch) watch();
    }
  }
  game::PlayerController& runner() {
    return *runtime.Find("Runner")->GetComponent<game::PlayerController>();
  }
  glm::vec3 at() { return runner().transform().position(); }
  // Lanes are one unit apart: x -1, 0 and 1 give lanes 0, 1 and 2. Halfway through a change the
  // nearer lane counts, so x -0.4 is still lane 1.
  int LaneNow() { return static_cast<int>(std::lround(at().x)) + 1; }

  // Declared before the autopilot, which takes it in its constructor, so it is built first and
  // destroyed last.
  engine::Runtime runtime;
  FedKeys keys;
  Autopilot autopilot;
};

TEST_F(AutopilotTest, ItsReachIsWhatTheRunnerReallyDoes) {
  Build("");
  autopilot.Think();  // measures the runner
  const RunnerReach reach = autopilot.reach();

  // A jump on open ground, frame by frame.
  keys.PressNext(engine::Key::Up);
  Frames(1);
  // Measured after the frame that receives the key, so the start is known only to about a frame;
  // the tolerances below allow for that.
  const float takeOffZ = at().z;
  const float groundY = at().y;
  float peak = 0.0f;
  int airFrames = 0;
  Frames(1);
  // The limit of 200 frames, about 3.3 seconds, turns a runner that never lands into a failed
  // comparison instead of an endless loop.
  while (!runner().isGrounded && airFrames < 200) {
    peak = std::max(peak, at().y - groundY);
    ++airFrames;
    Frames(1);
  }
  const float length = at().z - takeOffZ;
  EXPECT_NEAR(reach.AirSeconds(), airFrames * kDt, 3 * kDt);
  EXPECT_NEAR(reach.JumpHeight(), peak, 0.06f);
  // Three frames are 0.05 seconds, so at a speed of 5 the length may differ by 0.25 units.
  EXPECT_NEAR(reach.JumpLength(), length, 3 * kDt * reach.speed);

  // A slide keeps the capsule low for its length.
  const float fullHeight = runner().characterController()->height;
  keys.PressNext(engine::Key::Down);
  Frames(2);
  const float slideFromZ = at().z;
  EXPECT_LT(runner().characterController()->height, fullHeight);
  int lowFrames = 0;
  // The count only bounds the loop; the slide's length is taken from the distance travelled in z.
  while (runner().characterController()->height < fullHeight && lowFrames < 200) {
    ++lowFrames;
    Frames(1);
  }
  EXPECT_NEAR(reach.SlideLength(), at().z - slideFromZ, 3 * kDt * reach.speed);

  // A lane change.
  keys.PressNext(engine::Key::Left);
  int changeFrames = 0;
  Frames(1);
  // The runner leaves the middle lane at x 0 for x -laneDistance. With lanes 1 apart, the change
  // counts as done at x -0.95.
  while (std::abs(at().x + reach.laneDistance) > 0.05f * reach.laneDistance && changeFrames < 200) {
    ++changeFrames;
    Frames(1);
  }
  // The added one is the frame run before the loop: ten turns of the loop mean eleven frames.
  EXPECT_NEAR(reach.LaneChangeSeconds(), (changeFrames + 1) * kDt, 2 * kDt);
}

// No frame runs between the two calls, so the isRunning flag alone decides whether Think gives an
// answer.
TEST_F(AutopilotTest, WaitsForARunnerThatRuns) {
  Build("");
  runner().isRunning = false;
  EXPECT_FALSE(autopilot.Think().has_value());
  runner().isRunning = true;
  EXPECT_TRUE(autopilot.Think().has_value());
}

// An empty argument list switches on, just like "on". An unknown word is refused, with an error
// that mentions the "autopilot off" form.
TEST_F(AutopilotTest, ScriptCommandStartsAndStopsIt) {
  std::string error;
  EXPECT_TRUE(autopilot.Command({}, error));
  EXPECT_TRUE(autopilot.enabled());
  EXPECT_TRUE(autopilot.Command({"off"}, error));
  EXPECT_FALSE(autopilot.enabled());
  EXPECT_TRUE(autopilot.Command({"on"}, error));
  EXPECT_TRUE(autopilot.enabled());
  EXPECT_FALSE(autopilot.Command({"sideways"}, error));
  EXPECT_NE(error.find("autopilot off"), std::string::npos);
}

TEST_F(AutopilotTest, SwitchedOffItPressesNothing) {
  Build(R"({"prefab": "Obstacle", "position": [0, 0, 8]})");
  std::string error;
  ASSERT_TRUE(autopilot.Command({}, error));
  RunTo(2.0f);
  ASSERT_TRUE(autopilot.Command({"off"}, error));
  // The crate stands at z 8 in the middle lane, so the crash needs the runner to be still in that
  // lane when the autopilot goes off at z 2. RunTo returns early once the runner stops.
  RunTo(9.0f);
  EXPECT_FALSE(runner().isRunning);  // ran into the crate
}

/// One piece of track and how the autopilot must meet it.
struct Case {
  const char* name;
  const char* pieces;
  float passZ;  // where the pieces stand
  // Called only after a run without a crash. A takeOff of -1 means the runner was never seen off
  // the ground; laneAtPass is 0 to 2 from left to right.
  std::function<void(const RunnerReach&, float takeOff, bool lowAtPass, int laneAtPass)> check;
  float speed = 5.0f;
};

class AutopilotCases : public AutopilotTest, public ::testing::WithParamInterface<Case> {};

TEST_P(AutopilotCases, MeetsThePiece) {
  const Case& c = GetParam();
  Build(c.pieces, c.speed);
  autopilot.SetEnabled(true);
  float takeOff = -1.0f;
  bool lowAtPass = false;
  int laneAtPass = -1;
  const float fullHeight = runner().characterController()->height;
  RunTo(c.passZ + 6.0f, [&] {
    // Both readings keep their first value, so a second jump does not move takeOff. At speed 5 a
    // frame covers about 0.083 units, which is how far past passZ the lane may be read.
    if (takeOff < 0.0f && !runner().isGrounded) takeOff = at().z;
    if (laneAtPass < 0 && at().z >= c.passZ) {
      laneAtPass = LaneNow();
      lowAtPass = runner().characterController()->height < fullHeight;
    }
  });
  ASSERT_TRUE(runner().isRunning) << "crashed at z " << at().z;
  EXPECT_GT(at().z, c.passZ + 5.0f);
  c.check(autopilot.reach(), takeOff, lowAtPass, laneAtPass);
}

void NoJump(float takeOff) {
  EXPECT_LT(takeOff, 0.0f) << "jumped at " << takeOff;
}

INSTANTIATE_TEST_SUITE_P(
    Track, AutopilotCases,
    ::testing::Values(
        Case{"CrateInItsLaneChangesLane", R"({"prefab": "Obstacle", "position": [0, 0, 12]})",
             12.0f,
             [](const RunnerReach&, float takeOff, bool, int lane) {
               EXPECT_NE(lane, 1);
               NoJump(takeOff);
             }},
        Case{"HurdlesAcrossTheTrackAreJumpedInReach",
             R"({"prefab": "Hurdle", "at": [[-1, 0, 12], [0, 0, 12], [1, 0, 12]]})", 12.0f,
             [](const RunnerReach& reach, float takeOff, bool, int lane) {
               EXPECT_EQ(lane, 1);
               ASSERT_GE(takeOff, 0.0f);
               // The hurdle is crossed in the middle part of the jump.
               const float before = 12.0f - takeOff;
               const float length = reach.JumpLength();
               // For a jump 4 units long the hurdle must be 0.6 to 3 units ahead at take-off, so
               // the runner leaves the ground between z 9 and 11.4.
               EXPECT_GT(before, 0.15f * length);
               EXPECT_LT(before, 0.75f * length);
             }},
        Case{"BarsAcrossTheTrackAreSlidUnder",
             R"({"prefab": "Bar", "at": [[-1, 0, 12], [0, 0, 12], [1, 0, 12]]})", 12.0f,
             [](const RunnerReach&, float takeOff, bool low, int lane) {
               EXPECT_EQ(lane, 1);
               // Bars fill all three lanes, so changing lane cannot help; the capsule must be low
               // at z 12.
               EXPECT_TRUE(low);
               NoJump(takeOff);
             }},
        Case{"ACoinInAFreeLaneIsTaken", R"({"prefab": "TrackCoin", "position": [-1, 0.5, 14]})",
             14.0f,
             [](const RunnerReach&, float takeOff, bool, int lane) {
               EXPECT_EQ(lane, 0);
               NoJump(takeOff);
             }},
        Case{"TwoLanesBlockedTakesTheFreeOne",
             R"({"prefab": "Obstacle", "at": [[-1, 0, 12], [0, 0, 12]]})", 12.0f,
             [](const RunnerReach&, float, bool, int lane) { EXPECT_EQ(lane, 2); }},
        Case{"ACoinBehindACrateIsNotWorthACrash",
             R"({"prefab": "Obstacle", "at": [[-1, 0, 12], [1, 0, 12]]},
                {"prefab": "TrackCoin", "position": [1, 0.5, 13]})",
             12.0f, [](const RunnerReach&, float, bool, int lane) { EXPECT_EQ(lane, 1); }},
        Case{"AHurdleRowThenABarRowOneStrideApart",
             R"({"prefab": "Hurdle", "at": [[-1, 0, 12], [0, 0, 12], [1, 0, 12]]},
                {"prefab": "Bar", "at": [[-1, 0, 18], [0, 0, 18], [1, 0, 18]]})",
             18.0f,
             [](const RunnerReach&, float takeOff, bool low, int) {
               // The jump belongs to the hurdles and the low capsule is read at the bars, 6 units
               // or 1.2 seconds later at speed 5.
               EXPECT_GE(takeOff, 0.0f);
               EXPECT_TRUE(low);
             }},
        Case{"ACrateRightAfterAHurdleIsLeftInTheAir",
             R"({"prefab": "Hurdle", "at": [[-1, 0, 12], [0, 0, 12], [1, 0, 12]]},
                {"prefab": "Obstacle", "at": [[0, 0, 15], [1, 0, 15]]})",
             15.0f,
             [](const RunnerReach&, float takeOff, bool, int lane) {
               EXPECT_GE(takeOff, 0.0f);
               // Crates fill lanes 1 and 2 only 3 units behind the hurdles, so the runner has 0.6
               // seconds between the rows and must be in lane 0 by z 15.
               EXPECT_EQ(lane, 0);
             }},
        Case{"HurdleRowsCloseTogetherAtSpeedSeven",
             R"({"prefab": "Hurdle", "at": [[-1, 0, 12], [0, 0, 12], [1, 0, 12]]},
                {"prefab": "Hurdle", "at": [[-1, 0, 16], [0, 0, 16], [1, 0, 16]]})",
             16.0f, [](const RunnerReach&, float takeOff, bool, int) { EXPECT_GE(takeOff, 0.0f); },
             7.0f}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app
