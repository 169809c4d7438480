/*
 * Checks a note that moves to a height of 0.5 at 5 units a second once the runner is near enough.
 * The gap is measured along z from the runner to the note's near end, and the tests move the
 * runner to open or close it. The note's x and z must stay as they were.
 */
#include "game/music/NoteController.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

/// A note of z length 2 at z = 20, height 2, and a runner at `runnerZ`.
class NoteControllerTest : public GameTest {
 protected:
  void BuildNote(float runnerZ) {
    Build(R"([{"id": "hero", "name": "Runner", "position": [0, 0.5, )" + std::to_string(runnerZ) +
          R"(]}, {"name": "Note", "position": [-1, 2, 20], "scale": [1, 1, 2],
            "components": [{"type": "NoteController", "player": {"ref": "hero"}}]}])");
  }
};

TEST_F(NoteControllerTest, SettlesOnlyOnceTheGapToItsNearEndIsUnderFive) {
  // The note reaches 1 unit either side of z = 20, so its near end is at 19 and the gap is 19 -
  // 13.5 = 5.5, just too far.
  BuildNote(13.5f);
  Step(10);
  EXPECT_FLOAT_EQ(Get<NoteController>("Note").distance.z, 5.5f);
  EXPECT_EQ(Pos("Note"), glm::vec3(-1.0f, 2.0f, 20.0f));

  Place("Runner", {0.0f, 0.5f, 14.5f});
  Step();
  EXPECT_FLOAT_EQ(Get<NoteController>("Note").distance.z, 4.5f);
  EXPECT_NEAR(Pos("Note").y, 2.0f - 5.0f / 60.0f, 1e-5f);  // 5 units a second
  EXPECT_FLOAT_EQ(Pos("Note").x, -1.0f);
  EXPECT_FLOAT_EQ(Pos("Note").z, 20.0f);
}

TEST_F(NoteControllerTest, KeepsSettlingAfterTheRunnerPassesAndStopsAtHalfAUnit) {
  BuildNote(14.5f);
  Step();
  Place("Runner", {0.0f, 0.5f, 60.0f});  // gone by: the gap is negative
  // The note needs 1.5 / 5 = 0.3 seconds, or 18 frames, to get down, so 60 are plenty; the further
  // 30 below show that it does not sink past 0.5.
  Step(60);
  EXPECT_FLOAT_EQ(Pos("Note").y, 0.5f);
  EXPECT_FLOAT_EQ(Get<NoteController>("Note").distance.x, 0.0f);
  EXPECT_FLOAT_EQ(Get<NoteController>("Note").distance.y, 0.0f);
  // 19 - 60 = -41, which is still under five, so the note goes on settling.
  EXPECT_FLOAT_EQ(Get<NoteController>("Note").distance.z, -41.0f);
  Step(30);
  EXPECT_FLOAT_EQ(Pos("Note").y, 0.5f);
}

TEST_F(NoteControllerTest, ANoteBelowItsHeightRisesToIt) {
  Build(R"([{"id": "hero", "name": "Runner", "position": [0, 0.5, 19]},
    {"name": "Note", "position": [0, -1, 20], "components": [{"type": "NoteController",
      "player": {"ref": "hero"}}]}])");
  // Rising from -1 to 0.5 takes 0.3 seconds at the same speed, and the rest of the second shows no
  // overshoot.
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Pos("Note").y, 0.5f);
}

TEST_F(NoteControllerTest, HeldTimeHoldsTheNote) {
  // The gap is 0, so the note would settle if time were running.
  BuildNote(19.0f);
  runtime.SetTimeScale(0.0f);
  Step(30);
  EXPECT_FLOAT_EQ(Pos("Note").y, 2.0f);
  runtime.SetTimeScale(1.0f);
}

TEST_F(NoteControllerTest, WithoutARunnerNothingMoves) {
  Build(
      R"([{"name": "Note", "position": [0, 2, 20], "components": [{"type": "NoteController"}]}])");
  // Long enough for a note with a near runner to have settled fully.
  Step(30);
  EXPECT_FLOAT_EQ(Pos("Note").y, 2.0f);
}

}  // namespace
}  // namespace game
