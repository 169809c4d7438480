/*
 * Holds and presses keys on a PlayerMove component and checks where its object goes. BuildMover
 * sets up a camera, the mover and two flag objects that the key hooks switch off, so a hook's
 * effect can be read from activeSelf. The tests then step frames and compare positions, allowing
 * for an axis that needs about a third of a second to reach full deflection.
 */
#include "game/runner/PlayerMove.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using engine::Key;
using test::GameTest;

class PlayerMoveTest : public GameTest {
 protected:
  PlayerMoveTest() : GameTest(KitConfig()) {}
  // `worldDirection` chooses between moving along the world axes and moving away from the camera.
  // Space hides flagA and Return hides flagB.
  void BuildMover(bool worldDirection, const glm::vec3& at, const glm::vec3& cameraAt) {
    // Writes a vector as a JSON array; std::to_string gives plain decimals, which JSON accepts.
    auto vec = [](const glm::vec3& v) {
      return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) +
             "]";
    };
    Build(R"([
      {"name": "Main Camera", "tag": "MainCamera", "position": )" +
          vec(cameraAt) + R"(, "components": [{"type": "Camera"}]},
      {"id": "flagA", "name": "flagA"},
      {"id": "flagB", "name": "flagB"},
      {"name": "mover", "position": )" +
          vec(at) + R"(, "components": [{"type": "PlayerMove", "worldDirection": )" +
          (worldDirection ? "true" : "false") + R"(,
         "spaceAction": [{"target": {"ref": "flagA"}, "component": "Object", "method": "SetActive",
                          "argument": false}],
         "enterAction": [{"target": {"ref": "flagB"}, "component": "Object", "method": "SetActive",
                          "argument": false}]}]}
    ])");
    Step();
  }
  glm::vec3 Pos() { return Obj("mover").transform().position(); }
  glm::vec3 Facing() { return Obj("mover").transform().forward(); }
};

TEST_F(PlayerMoveTest, WorldAxesMoveAlongTheWorldAndTurnTheMover) {
  BuildMover(true, {0, 0, 0}, {3, 5, 3});
  Hold(Key::Right);
  Step(60);  // the axis eases in over a third of a second
  Release(Key::Right);
  Step();
  // A full second at speed 5 would give 5 units, so the ease-in has to leave the distance below
  // that.
  EXPECT_GT(Pos().x, 3.0f);
  EXPECT_LT(Pos().x, 5.0f);
  EXPECT_NEAR(Pos().z, 0.0f, 1e-5f);
  EXPECT_NEAR(Facing().x, 1.0f, 1e-4f);
}

TEST_F(PlayerMoveTest, CameraRelativeMovesAwayFromTheCamera) {
  BuildMover(false, {10, 0, 0}, {0, 5, -10});
  Hold(Key::Up);
  Step(30);
  // The direction runs from the camera's position to the mover: (10, 0, 0) - (0, 5, -10) = (10,
  // -5, 10), with y then dropped.
  const glm::vec3 moved = Pos() - glm::vec3(10, 0, 0);
  EXPECT_GT(glm::length(moved), 0.5f);
  EXPECT_NEAR(moved.x, moved.z, 1e-4f);  // along (10, 0, 10), flattened
  EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
}

TEST_F(PlayerMoveTest, FullDiagonalIsNotNormalised) {
  BuildMover(true, {0, 0, 0}, {0, 5, -10});
  Hold(Key::Up);
  Hold(Key::Right);
  Step(30);  // both axes at full deflection
  // Measured from here, so the ease-in is not counted. Two full axes give 5 x 1.414 = 7.07 units
  // in a second, against 5 for one.
  glm::vec3 from = Pos();
  Step(60);
  const float diagonal = glm::length(Pos() - from);
  Release(Key::Right);
  Step(30);  // the horizontal axis back at 0
  from = Pos();
  Step(60);
  const float straight = glm::length(Pos() - from);
  EXPECT_NEAR(straight, 5.0f, 1e-3f);
  EXPECT_NEAR(diagonal / straight, std::sqrt(2.0f), 1e-3f);
}

TEST_F(PlayerMoveTest, StraightAboveTheCameraThereIsNoDirection) {
  BuildMover(false, {0, 0, 0}, {0, 8, 0});
  Hold(Key::Up);
  Step(30);
  // Flattened, the offset (0, -8, 0) has no length. Normalising it would give NaN, which fails
  // this exact comparison.
  EXPECT_EQ(Pos(), glm::vec3(0.0f));
}

TEST_F(PlayerMoveTest, KeyHooksWorkWithoutMotion) {
  BuildMover(true, {0, 0, 0}, {0, 5, -10});
  const glm::quat turn = Obj("mover").transform().rotation();
  Press({Key::Space});
  EXPECT_FALSE(Obj("flagA").activeSelf());
  // flagB is still active here, so Space has run its own hook and not the one for Return.
  EXPECT_TRUE(Obj("flagB").activeSelf());
  Press({Key::Return});
  EXPECT_FALSE(Obj("flagB").activeSelf());
  EXPECT_EQ(Pos(), glm::vec3(0.0f));
  EXPECT_EQ(Obj("mover").transform().rotation(), turn);
}

}  // namespace
}  // namespace game
