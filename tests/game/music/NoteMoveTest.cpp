/*
 * Checks that a note moves backwards along its own forward axis at its set speed, independent of
 * the frame length and stopped when time is held. Distances are measured from a position read
 * after the first frame.
 */
#include "game/music/NoteMove.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class NoteMoveTest : public GameTest {};

TEST_F(NoteMoveTest, MovesFourUnitsPerSecondWhateverTheFrameRate) {
  for (float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f, 0.25f}) {
    SCOPED_TRACE(dt);
    Build(R"([{"name": "Note", "position": [1, 0.5, 30], "components": [{"type": "NoteMove"}]}])");
    // Reading the position before this frame would add one extra frame of movement to the two
    // seconds measured.
    Step(1, dt);  // the start frame moves too
    const glm::vec3 from = Pos("Note");
    StepSeconds(2.0f, dt);
    EXPECT_NEAR(from.z - Pos("Note").z, 8.0f, 1e-3f);
    EXPECT_FLOAT_EQ(Pos("Note").x, 1.0f);
    EXPECT_FLOAT_EQ(Pos("Note").y, 0.5f);
  }
}

TEST_F(NoteMoveTest, GoesBackwardsAlongItsOwnForwardAxis) {
  Build(R"([{"name": "Note", "rotation": [0, 90, 0], "components": [{"type": "NoteMove",
    "speed": 2}]}])");
  Step();
  const glm::vec3 from = Pos("Note");
  const glm::vec3 back = -Obj("Note").transform().forward();
  StepSeconds(1.5f);
  const glm::vec3 moved = Pos("Note") - from;
  // 2 units a second for 1.5 seconds gives 3.
  EXPECT_NEAR(glm::length(moved), 3.0f, 1e-3f);
  // A dot product of 1 between two unit vectors means the same direction, so this checks the
  // heading apart from the distance.
  EXPECT_NEAR(glm::dot(glm::normalize(moved), back), 1.0f, 1e-5f);
}

TEST_F(NoteMoveTest, StandsStillWhileTimeIsHeld) {
  Build(R"([{"name": "Note", "position": [0, 0, 30], "components": [{"type": "NoteMove"}]}])");
  runtime.SetTimeScale(0.0f);
  Step(20);
  EXPECT_FLOAT_EQ(Pos("Note").z, 30.0f);
  runtime.SetTimeScale(1.0f);
}

}  // namespace
}  // namespace game
