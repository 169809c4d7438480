/*
 * Drops a log when a walker enters the volume in front of it and shows smoke about when it lands.
 * Entering sets the animator's "Triggered" flag at once and schedules the smoke half a second
 * later through a named, delayed call. The tests step time to either side of that delay, and also
 * hold time, enter twice or leave parts out. BuildLog must run before the walker is moved.
 */
#include "game/runner/LogFalling.h"

#include "engine/anim/Animator.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

/// The "FallingLog" piece at z = 30, and a walker that steps into its volume (at z = 24).
class LogFallingTest : public GameTest {
 protected:
  void BuildLog(const char* walkerTag = "Player") {
    Build(std::string(R"([{"prefab": "FallingLog", "id": "piece", "position": [0, 0, 30]},)") +
          Mover("Walker", walkerTag, {0.0f, 0.5f, 0.0f}) + "]");
    Step();
  }
  void EnterVolume() { WalkTo("Walker", {0.0f, 0.5f, 24.0f}); }
  void Leave() { WalkTo("Walker", {0.0f, 0.5f, 0.0f}); }
  engine::Animator& anim() { return Get<engine::Animator>("Log"); }
  // True only if the smoke and all its parents are active.
  bool SmokeShown() { return Obj("Smoke").activeInHierarchy(); }
};

TEST_F(LogFallingTest, WaitsOutOfSightAboveItsPlace) {
  BuildLog();
  Step(30);
  EXPECT_EQ(anim().currentStateName(), "Waiting");
  EXPECT_GT(Pos("Log").y, 5.0f);
  EXPECT_FLOAT_EQ(Obj("Log").transform().localScale().x, 0.0f);
  EXPECT_FALSE(SmokeShown());
}

TEST_F(LogFallingTest, TheRunnerDropsTheLogAndTheSmokePuffsHalfASecondLater) {
  BuildLog();
  EnterVolume();
  EXPECT_TRUE(anim().GetBool("Triggered"));
  EXPECT_FALSE(SmokeShown());
  // The delay is 0.5 s: at 0.48 s the smoke is still hidden, and at 0.48 + 0.05 = 0.53 s it shows.
  StepSeconds(0.48f);
  EXPECT_EQ(anim().currentStateName(), "Falling");
  EXPECT_FALSE(SmokeShown());
  EXPECT_GT(Pos("Log").y, 0.22f);  // still coming down
  StepSeconds(0.05f);
  EXPECT_TRUE(SmokeShown());
  EXPECT_LT(Pos("Log").y, 0.6f);  // the smoke comes as it lands
  StepSeconds(1.0f);
  EXPECT_NEAR(Pos("Log").y, 0.22f, 1e-4f);
  EXPECT_FLOAT_EQ(Obj("Log").transform().localScale().x, 1.0f);
  EXPECT_TRUE(SmokeShown());
}

// The delay counts scaled time. The 3 s at scale 0 add nothing, so 0.25 + 0.2 = 0.45 s is too
// early and another 0.1 s passes the half second.
TEST_F(LogFallingTest, HeldTimeHoldsTheSmoke) {
  BuildLog();
  EnterVolume();
  StepSeconds(0.25f);
  runtime.SetTimeScale(0.0f);
  StepSeconds(3.0f);
  EXPECT_FALSE(SmokeShown());
  runtime.SetTimeScale(1.0f);
  StepSeconds(0.2f);
  EXPECT_FALSE(SmokeShown());
  StepSeconds(0.1f);
  EXPECT_TRUE(SmokeShown());
}

TEST_F(LogFallingTest, EnteringTwiceSchedulesTwoPuffsAndTheSmokeStaysShown) {
  BuildLog();
  EnterVolume();
  StepSeconds(0.2f);
  Leave();
  EnterVolume();
  // The first puff is now at least 0.2 + 0.35 = 0.55 s old and has run, while the second is only
  // 0.35 s into its delay. Another 0.3 s finishes that one too.
  StepSeconds(0.35f);
  EXPECT_TRUE(SmokeShown());
  EXPECT_TRUE(Get<LogFalling>("FallingLog").IsInvoking("InvokeTheSmoke"));  // the second one
  StepSeconds(0.3f);
  EXPECT_FALSE(Get<LogFalling>("FallingLog").IsInvoking("InvokeTheSmoke"));
  EXPECT_TRUE(SmokeShown());
  EXPECT_TRUE(anim().GetBool("Triggered"));
}

TEST_F(LogFallingTest, SomethingElseEnteringChangesNothing) {
  BuildLog("Untagged");
  EnterVolume();
  StepSeconds(1.0f);
  EXPECT_FALSE(anim().GetBool("Triggered"));
  EXPECT_EQ(anim().currentStateName(), "Waiting");
  EXPECT_FALSE(SmokeShown());
}

TEST_F(LogFallingTest, MissingPartsAreSkipped) {
  Build(R"([{"name": "Bare", "position": [0, 0, 10], "components": [
      {"type": "BoxCollider", "isTrigger": true}, {"type": "LogFalling"}]},
    )" + Mover("Walker", "Player") +
        "]");
  // The field is true before the first frame, with nobody in the volume, so it cannot be read as a
  // sign that the runner has entered.
  EXPECT_TRUE(Get<LogFalling>("Bare").triggered);
  Step();
  Place("Walker", {0.0f, 0.0f, 10.0f});
  // Twice the smoke's delay, so a call scheduled on entering would have run by now, with no smoke
  // object to show.
  StepSeconds(1.0f);
  EXPECT_FALSE(Get<LogFalling>("Bare").IsInvoking("InvokeTheSmoke"));
}

}  // namespace
}  // namespace game
