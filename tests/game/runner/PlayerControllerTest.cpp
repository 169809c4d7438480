/*
 * Runs the player controller through a small level and checks running, lane changes, jumps, slides
 * and crashes. A test builds the level with Track, usually starts the runner with Run, then
 * presses keys or calls the controller directly and steps frames to see the result. Apart from the
 * long-frame test, 60 frames make a second, so at speed 5 a frame covers about 0.083 units; the
 * tests use this to time an action before an obstacle.
 */
#include "game/runner/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/ControllerHit.h"
#include "engine/services/Leaderboard.h"
#include "game/play/SavedKeys.h"
#include "tests/game/play/LevelTestBase.h"

namespace game {
namespace {

/// Where the fixture runner's object stands: its capsule's bottom is 0.25 above it.
constexpr float kStandY = -0.25f;

/// The fixture level with extra track pieces; the runner is started at once.
class RunnerTest : public test::LevelTest {
 protected:
  // `extraObjects` is JSON for further objects, without enclosing brackets. The comma is added
  // only when something follows it, so the list stays valid.
  void Track(const std::string& extraObjects = "") {
    Build("[{\"prefab\": \"TestLevel\"}" + (extraObjects.empty() ? "" : ", " + extraObjects) + "]",
          "Level1");
    Step(1);
  }
  void Run() {
    runner().StartRunning();
    Step(3);  // settle on the ground
    ASSERT_TRUE(runner().isGrounded);
  }
  engine::CharacterController& cc() { return *runner().characterController(); }
  glm::vec3 at() { return runner().transform().position(); }
  /// Runs until the runner is off the ground (at most a second).
  void UntilAirborne() {
    for (int i = 0; i < 60 && runner().isGrounded; ++i) Step(1);
    ASSERT_FALSE(runner().isGrounded);
  }
};

TEST_F(RunnerTest, StartHidesItsEffectsAndReadsTheEnergy) {
  // Written before the level is built, because the runner reads it when it starts.
  SavedKeys::totalEnergy.Write(prefs(), 4);
  Track();
  EXPECT_FALSE(Shown("Landing"));
  EXPECT_FALSE(Shown("Splash"));
  EXPECT_FALSE(Shown("Stun"));
  EXPECT_TRUE(Shown("Trail"));
  EXPECT_EQ(runner().totalEnergy, 4);
  EXPECT_EQ(runner().gameController.get(), &gc());
  EXPECT_NE(runner().characterController(), nullptr);
}

// Position and speed are compared exactly: before the start not even gravity acts, so 30 frames
// leave no drift.
TEST_F(RunnerTest, StandsStillAndIgnoresInputUntilStarted) {
  Track();
  Press({engine::Key::Left});
  Press({engine::Key::Up});
  Step(30);
  EXPECT_EQ(runner().desiredLane, 1);
  EXPECT_EQ(at(), glm::vec3(0.0f, kStandY, 0.0f));
  EXPECT_EQ(runner().verticalSpeed(), 0.0f);
}

TEST_F(RunnerTest, RunsForwardAtItsSpeed) {
  Track();
  Run();
  const float z0 = at().z;
  Step(60);
  EXPECT_NEAR(at().z - z0, 5.0f, 0.05f);
  EXPECT_NEAR(at().x, 0.0f, 1e-4f);
}

// With both arrows Left acts first, then Right. From lane 0, Left is clamped at 0 and Right gives
// 1, while the other order would end in 0. From lane 2 the runner goes to 1 and back to 2.
TEST_F(RunnerTest, LanesAreClampedAndBothArrowsInOneFrameActLeftFirst) {
  struct Case {
    int from;
    std::initializer_list<engine::Key> keys;
    int to;
    // The side of the last lane command, set even when the lane is clamped: Left in lane 0 still
    // gives true.
    bool goingLeftWay;
  };
  const Case cases[] = {
      {1, {engine::Key::Left}, 0, true},
      {0, {engine::Key::Left}, 0, true},
      {1, {engine::Key::Right}, 2, false},
      {2, {engine::Key::Right}, 2, false},
      {0, {engine::Key::Left, engine::Key::Right}, 1, false},
      {1, {engine::Key::Left, engine::Key::Right}, 1, false},
      {2, {engine::Key::Left, engine::Key::Right}, 2, false},
  };
  Track();
  Run();
  for (const Case& c : cases) {
    runner().desiredLane = c.from;
    Press(c.keys);
    EXPECT_EQ(runner().desiredLane, c.to) << c.from;
    EXPECT_EQ(runner().goingLeftWay, c.goingLeftWay) << c.from;
  }
}

TEST_F(RunnerTest, SteersTowardTheLaneByTheGap) {
  Track();
  Run();
  runner().MoveLane(true);
  Step(1);
  // One frame closes speed x 3 x dt of the gap: a quarter of it at 60 frames a second.
  EXPECT_NEAR(at().x, 0.25f, 0.01f);
  Step(60);
  EXPECT_NEAR(at().x, 1.0f, 0.01f);
  runner().LANE_DISTANCE = 1.5f;
  runner().MoveLane(true);  // clamped: still lane 2, now farther out
  Step(60);
  EXPECT_NEAR(at().x, 1.5f, 0.01f);
}

TEST_F(RunnerTest, LongFramesReachTheLaneWithoutSwingingPastIt) {
  // A third of a second (the frame time cap) would close five times the gap.
  constexpr float kLongFrame = 1.0f / 3.0f;
  Track();
  Run();
  const float lane = runner().LANE_DISTANCE;
  const std::pair<bool, float> moves[] = {{true, lane}, {false, 0.0f}, {false, -lane}};
  for (const auto& [right, x] : moves) {
    runner().MoveLane(right);
    for (int i = 0; i < 3; ++i) {
      Step(1, kLongFrame);
      const glm::vec3 p = at();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
      // With the lane at 1, closing five times the gap would take x from 0 to 5 and then to -15,
      // farther out each frame, so a step has to stop at the lane.
      EXPECT_LE(std::abs(p.x), lane + 1e-4f);
    }
    EXPECT_NEAR(at().x, x, 1e-4f) << right;
  }
  EXPECT_TRUE(cc().registered());
}

TEST_F(RunnerTest, JumpsOnlyFromTheGround) {
  Track();
  Run();
  Press({engine::Key::Up});
  // Still the full jump speed: gravity takes nothing off in the frame of the jump.
  EXPECT_FLOAT_EQ(runner().verticalSpeed(), 6.3f);
  EXPECT_TRUE(runner().jumping);
  UntilAirborne();
  const float rising = runner().verticalSpeed();
  runner().Jump();
  EXPECT_EQ(runner().verticalSpeed(), rising);
  Press({engine::Key::Up});  // nothing in the air either; gravity goes on
  EXPECT_LT(runner().verticalSpeed(), rising);
  EXPECT_GT(at().y, kStandY + 0.1f);
  // Back on the ground within the jump's time (2 x 6.3 / 15 s).
  Step(60);
  EXPECT_TRUE(runner().isGrounded);
  EXPECT_NEAR(at().y, kStandY, 0.01f);
}

TEST_F(RunnerTest, DownInTheAirFallsFast) {
  Track();
  Run();
  runner().Jump();
  Step(1);
  UntilAirborne();
  Press({engine::Key::Down});
  EXPECT_FLOAT_EQ(runner().verticalSpeed(), -6.3f);
}

TEST_F(RunnerTest, ASwipeUpJumps) {
  Track();
  Run();
  input.Next([](engine::InputState& s) {
    s.SetPointerPosition({270, 400});
    s.PressPointer();
  });
  Step(1);
  input.Next([](engine::InputState& s) { s.SetPointerPosition({270, 430}); });
  Step(1);
  // One frame at 6.3 a second rises about 0.105. If the swipe were acted on a frame later, the
  // runner would still be at kStandY here.
  EXPECT_GT(at().y, kStandY + 0.05f);  // the jump acts in the same frame's move
}

// A slide divides the height by 3 and the centre by 2, and its end multiplies them back. With two
// overlapping, the height goes 1/3, 1/9, 1/3, 1; putting back the full height at the first end
// would fail the check for a third.
TEST_F(RunnerTest, SlidesShrinkTheCapsuleForASecondAndTwoSlidesStack) {
  Track();
  Run();
  const float height = cc().height;
  const glm::vec3 centre = cc().center;
  Press({engine::Key::Down});
  EXPECT_NEAR(cc().height, height / 3, 1e-5f);
  EXPECT_NEAR(cc().center.y, centre.y / 2, 1e-5f);
  // Wait for the shrunk capsule to be on the ground again, then slide once more.
  for (int i = 0; i < 20 && !runner().isGrounded; ++i) Step(1);
  ASSERT_TRUE(runner().isGrounded);
  Press({engine::Key::Down});
  EXPECT_NEAR(cc().height, height / 9, 1e-5f);
  EXPECT_NEAR(cc().center.y, centre.y / 4, 1e-5f);
  while (cc().height < height / 4) Step(1);  // the first slide's end
  EXPECT_NEAR(cc().height, height / 3, 1e-5f);
  EXPECT_NEAR(cc().center.y, centre.y / 2, 1e-5f);
  // The second slide began about 20 frames after the first at the latest, so 40 more frames are
  // enough to reach its end.
  Step(40);
  EXPECT_NEAR(cc().height, height, 1e-5f);
  EXPECT_NEAR(cc().center.y, centre.y, 1e-5f);
}

TEST_F(RunnerTest, TheCapsuleOfTwoSlidesIsNotGroundUnderItself) {
  // Two slides leave the capsule a ninth of its height, below the ground ray's start: a jump
  // then still leaves the ground and comes back down.
  Track();
  Run();
  Press({engine::Key::Down});
  for (int i = 0; i < 20 && !runner().isGrounded; ++i) Step(1);
  Press({engine::Key::Down});
  for (int i = 0; i < 20 && !runner().isGrounded; ++i) Step(1);
  ASSERT_TRUE(runner().isGrounded);
  Press({engine::Key::Up});
  UntilAirborne();
  // An ordinary jump rises about 6.3 x 6.3 / (2 x 15) = 1.3, so the limit of 4 leaves ample room
  // and still catches a runner that keeps climbing.
  float highest = at().y;
  for (int i = 0; i < 50 && !runner().isGrounded; ++i) {
    Step(1);
    highest = std::max(highest, at().y);
  }
  EXPECT_TRUE(runner().isGrounded) << "landed";
  EXPECT_LT(highest, kStandY + 4.0f);
}

TEST_F(RunnerTest, TheSlideControlActsAsTheDownKey) {
  Track();
  const float height = cc().height;
  runner().Slide();  // not running yet: nothing
  EXPECT_NEAR(cc().height, height, 1e-5f);
  Run();
  runner().Slide();
  EXPECT_NEAR(cc().height, height / 3, 1e-5f);
  Step(80);
  ASSERT_NEAR(cc().height, height, 1e-5f);
  runner().Jump();
  Step(1);
  UntilAirborne();
  runner().Slide();  // in the air: a dive, the capsule as it is
  // The dive sets the speed outright, and no frame has passed since, so the value is exact.
  EXPECT_FLOAT_EQ(runner().verticalSpeed(), -6.3f);
  EXPECT_NEAR(cc().height, height, 1e-5f);
}

TEST_F(RunnerTest, TheSlideEndsAlsoAfterACrashButNotWhileTimeIsHeld) {
  Track();
  Run();
  const float height = cc().height;
  Press({engine::Key::Down});
  runner().Crash();
  runtime.SetTimeScale(0.0f);
  // Two seconds of frames at time scale 0 do not count towards the slide, so the capsule stays
  // shrunk.
  Step(120);
  EXPECT_NEAR(cc().height, height / 3, 1e-5f);
  runtime.SetTimeScale(1.0f);
  // One second of scaled time plus a frame: the crash has not cancelled the slide's end.
  Step(61);
  EXPECT_NEAR(cc().height, height, 1e-5f);
}

// A tag and god mode setting with the expected outcome: an Obstacle or a Hurdle crashes the
// runner, a Hurdle also shows the stun effect, and in god mode neither happens.
struct ContactCase {
  const char* tag;
  bool godMode;
  bool crashes;
  bool stunned;
};

// GoogleTest finds this by argument-dependent lookup to print the parameter, so it has to stay in
// the namespace of ContactCase.
void PrintTo(const ContactCase& c, std::ostream* os) {
  *os << c.tag << (c.godMode ? " in god mode" : "");
}

// RunnerTest already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second copy of that base.
class ContactTest : public RunnerTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTest, CrashesOnObstaclesAndHurdles) {
  const ContactCase& c = GetParam();
  // A block across all lanes ahead of the runner.
  Track(
      std::string(R"({"name": "Block", "tag": ")") + c.tag +
      R"(", "position": [0, 0.5, 3], "components": [{"type": "BoxCollider", "size": [4, 1, 0.4]}]})");
  // Set after Track, since the runner has to exist first, and before the run reaches the block,
  // whose front is at z = 2.8.
  runner().GodMode = c.godMode;
  Run();
  Step(60);
  EXPECT_EQ(!runner().isRunning, c.crashes);
  EXPECT_EQ(gc().IsDead, c.crashes);
  EXPECT_EQ(Shown("LosePanel"), c.crashes);
  EXPECT_EQ(Shown("Stun"), c.stunned);
  EXPECT_EQ(log.Contains("hithurdle"), c.crashes);
  if (c.crashes) {
    EXPECT_LT(at().z, 3.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Tags, ContactTest,
                         ::testing::Values(ContactCase{"Obstacle", false, true, false},
                                           ContactCase{"Hurdle", false, true, true},
                                           ContactCase{"Obstacle", true, false, false},
                                           ContactCase{"Hurdle", true, false, false},
                                           ContactCase{"Untagged", false, false, false}));

TEST_F(RunnerTest, SlidesUnderABarAtHeadHeight) {
  Track(R"({"name": "Bar", "tag": "Obstacle", "position": [0, 1.25, 4],
            "components": [{"type": "BoxCollider", "size": [4, 0.7, 0.3]}]})");
  Run();
  // The bar spans y 0.9 to 1.6 and begins at z = 3.85. The slide starts about 2.5 units on from
  // where Run ends and lasts a second, or 5 units, so it covers the whole passage.
  Step(30);
  Press({engine::Key::Down});
  Step(40);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_GT(at().z, 4.5f);
}

TEST_F(RunnerTest, JumpsOverAHurdle) {
  Track(R"({"name": "Hurdle", "tag": "Hurdle", "position": [0, 0.25, 4],
            "components": [{"type": "BoxCollider", "size": [4, 0.5, 0.3]}]})");
  Run();
  // 24 frames are 2 units, which leaves the hurdle's front at z = 3.85 a little under 2 units
  // ahead. A jump covers about 0.84 x 5 = 4.2 units, so the runner crosses near the top of it.
  Step(24);
  Press({engine::Key::Up});
  Step(60);
  EXPECT_TRUE(runner().isRunning);
  EXPECT_GT(at().z, 5.0f);
}

TEST_F(RunnerTest, CrashStopsTheRunPausesTheSongAndKeepsTheRunnerFacingForward) {
  Track(R"({"name": "Wall", "tag": "Obstacle", "position": [1, 0.8, 3],
            "components": [{"type": "BoxCollider", "size": [1, 1.6, 0.4]}]})");
  Run();
  // The wall spans x 0.5 to 1.5, the right lane, so the runner has to change lanes to hit it.
  runner().MoveLane(true);
  Step(60);
  EXPECT_FALSE(runner().isRunning);
  EXPECT_LT(glm::length(runner().transform().forward() - glm::vec3(0, 0, 1)), 1e-5f);
  // Dead: the lane target is the middle, but the stopped runner does not move.
  const glm::vec3 stopped = at();
  Step(30);
  EXPECT_EQ(at(), stopped);
  EXPECT_EQ(runner().desiredLane, 1);
}

// The first contact already ends the run, yet the second is handled in full: the log line and the
// leaderboard submission come twice, and the stun comes from the Hurdle, as an Obstacle does not
// show it.
TEST_F(RunnerTest, EveryReportedContactCrashesAgain) {
  Track();
  Run();
  engine::Object& left = runtime.CreateObject("LeftCrate");
  left.SetTag("Obstacle");
  engine::Object& right = runtime.CreateObject("RightHurdle");
  right.SetTag("Hurdle");
  // One move that touched both: the controller reports each, during the move.
  for (engine::Object* touched : {&left, &right}) {
    engine::ControllerHit hit;
    hit.controller = &cc();
    hit.object = touched;
    runner().OnControllerHit(hit);
  }
  int hits = 0;
  for (const auto& line : log.GameLines()) hits += line == "hithurdle";
  EXPECT_EQ(hits, 2);
  EXPECT_EQ(engine::Leaderboard::Of(runtime).submissionCount(), 2);
  EXPECT_TRUE(Shown("Stun"));
  EXPECT_FALSE(runner().isRunning);
}

TEST_F(RunnerTest, CrashFiresDeathAndLeavesTheRunnerOffTheGround) {
  Track();
  Run();
  Step(10);
  // Called directly with no frame after it, so the checks see what Crash itself leaves behind, the
  // Death trigger included.
  runner().Crash();
  EXPECT_FALSE(runner().isRunning);
  EXPECT_FALSE(runner().isGrounded);
  EXPECT_EQ(runner().verticalSpeed(), 0.0f);
  EXPECT_TRUE(gc().IsDead);
  EXPECT_TRUE(Shown("LosePanel"));
  EXPECT_FALSE(runner().anim->GetBool("Grounded"));
  EXPECT_TRUE(runner().anim->GetTrigger("Death"));
}

TEST_F(RunnerTest, StartRunningFiresItsTriggerAndLeavesIdle) {
  Track();
  runner().anim->SetBool("Idle", true);
  runner().StartRunning();
  EXPECT_TRUE(runner().isRunning);
  EXPECT_TRUE(runner().anim->GetTrigger("StartRunning"));
  EXPECT_FALSE(runner().anim->GetBool("Idle"));
}

}  // namespace
}  // namespace game
