/*
 * Follows a runner with a camera that keeps its starting distance behind and its starting height
 * offset, but stays over the middle lane. The offset is taken once at start, so each test builds
 * the scene and steps a frame before it moves the hero. Later frames carry the camera towards the
 * target by SmoothFactor, and the tests compare where it ends up for large, small and full
 * factors. A null, absent or destroyed runner has to leave the camera in place without logged
 * errors.
 */
#include "game/runner/CaneraFollow.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class CaneraFollowTest : public GameTest {
 protected:
  CaneraFollowTest() : GameTest(KitConfig()) {}
  // std::to_string writes 0.5 as 0.500000, which is still a valid JSON number.
  void BuildWith(float smooth) {
    Build(R"([
      {"id": "hero", "name": "hero", "position": [0, 1, 0]},
      {"name": "cam", "position": [0.5, 5, -6],
       "components": [{"type": "CaneraFollow", "player": {"ref": "hero"},
                       "SmoothFactor": )" +
          std::to_string(smooth) + R"(}]}
    ])");
  }
  glm::vec3 Cam() { return Obj("cam").transform().position(); }
  void MoveHero(const glm::vec3& p) { Obj("hero").transform().SetPosition(p); }
};

TEST_F(CaneraFollowTest, OffsetIsTakenAtStart) {
  BuildWith(0.5f);
  Step();
  // Camera minus hero at start: (0.5, 5, -6) - (0, 1, 0) = (0.5, 4, -6).
  const glm::vec3 offset = Get<CaneraFollow>("cam").offset;
  EXPECT_FLOAT_EQ(offset.x, 0.5f);
  EXPECT_FLOAT_EQ(offset.y, 4.0f);
  EXPECT_FLOAT_EQ(offset.z, -6.0f);
}

TEST_F(CaneraFollowTest, SettlesOverTheMiddleLaneWhateverTheLane) {
  for (float lane : {-1.0f, 0.0f, 1.0f}) {
    SCOPED_TRACE(lane);
    BuildWith(0.5f);
    Step();
    // Only z follows the hero: 20 - 6 = 14. Height settles at the offset's own 4, not 1.8 + 4 =
    // 5.8, so a jump does not lift the camera, and x goes to 0 whatever the lane.
    MoveHero({lane, 1.8f, 20.0f});
    Step(120);
    EXPECT_NEAR(Cam().x, 0.0f, 1e-3f);
    EXPECT_NEAR(Cam().y, 4.0f, 1e-3f);
    EXPECT_NEAR(Cam().z, 14.0f, 1e-3f);
  }
}

TEST_F(CaneraFollowTest, FullFactorJumpsToTheTargetEachFrame) {
  BuildWith(1.0f);
  Step();
  MoveHero({1.0f, 1.0f, 30.0f});
  Step();
  EXPECT_NEAR(Cam().x, 0.0f, 1e-4f);
  EXPECT_NEAR(Cam().y, 4.0f, 1e-4f);
  EXPECT_NEAR(Cam().z, 24.0f, 1e-4f);
}

TEST_F(CaneraFollowTest, SmallFactorCreeps) {
  BuildWith(0.01f);
  Step();
  MoveHero({0.0f, 1.0f, 30.0f});
  const glm::vec3 target(0.0f, 4.0f, 24.0f);
  const glm::vec3 before = Cam();
  Step();
  const glm::vec3 after = Cam();
  EXPECT_LT(glm::length(after - before), 0.5f);  // a hundredth of the arc, not the 30 units
  // No exact end point is asked for, only that many more small steps bring the camera closer than
  // the first one did.
  Step(600);
  EXPECT_LT(glm::length(Cam() - target), glm::length(after - target));
}

TEST_F(CaneraFollowTest, LeavesTheOrientationAlone) {
  BuildWith(0.5f);
  Obj("cam").transform().SetEulerAngles({20.0f, 0.0f, 0.0f});
  const glm::quat turn = Obj("cam").transform().rotation();
  Step();
  MoveHero({1.0f, 1.0f, 10.0f});
  Step(10);
  const glm::quat now = Obj("cam").transform().rotation();
  // The dot product of two unit quaternions is 1 when they are the same rotation, so this allows
  // for rounding only.
  EXPECT_NEAR(glm::dot(now, turn), 1.0f, 1e-6f);
}

TEST_F(CaneraFollowTest, WithoutARunnerTheCameraStaysAndNothingFaults) {
  // Covers a reference that is null and one that is absent. The first string brings its own comma,
  // which keeps the JSON valid in both cases.
  for (const char* player : {R"("player": null,)", ""}) {
    SCOPED_TRACE(player);
    Build(std::string(R"([{"name": "cam", "position": [0.5, 5, -6],
                           "components": [{"type": "CaneraFollow", )") +
          player + R"( "SmoothFactor": 0.5}]}])");
    log.Clear();
    Step(30);
    EXPECT_EQ(Cam(), glm::vec3(0.5f, 5.0f, -6.0f));
    EXPECT_TRUE(NoErrors());
  }
}

TEST_F(CaneraFollowTest, ARunnerRemovedMidRunLeavesTheCameraWhereItWas) {
  BuildWith(0.5f);
  Step();
  MoveHero({0.0f, 1.0f, 10.0f});
  Step(5);
  runtime.Destroy(Obj("hero"));
  Step();
  // Sampled one frame after the removal, so that frame's own effect is not mistaken for later
  // drift.
  const glm::vec3 stopped = Cam();
  log.Clear();
  Step(30);
  EXPECT_EQ(Cam(), stopped);
  EXPECT_TRUE(NoErrors());
}

}  // namespace
}  // namespace game
