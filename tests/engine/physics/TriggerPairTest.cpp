// Pairs of a mover and trigger volumes in a long row: each entered and left once, in any
// order of leaving, and a volume that leaves physics while overlapped ends its pair quietly.
#include <algorithm>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::phystest {
namespace {

using Lines = std::vector<std::string>;

Lines TakeJournal() {
  Lines taken = std::move(Journal());
  Journal().clear();
  return taken;
}

int Count(const Lines& lines, const std::string& line) {
  return int(std::count(lines.begin(), lines.end(), line));
}

class TriggerPairTest : public PhysicsTest {
 protected:
  void RunStep(CharacterController& c, float dz) {
    c.Move(glm::vec3(0, 0, dz));
    runtime.Frame(kDt);
  }
};

TEST_F(TriggerPairTest, EveryVolumeOfALongRowIsEnteredAndLeftOnce) {
  Ground(40);
  for (int i = 0; i < 30; ++i)
    Trigger("Coin" + std::to_string(i), glm::vec3(0, 0.5f, -i * 2.0f - 1), 0.3f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 0));
  Lines all;
  for (int i = 0; i < 140; ++i) {
    RunStep(runner, -0.5f);
    for (auto& line : TakeJournal()) all.push_back(line);
  }
  for (int i = 0; i < 30; ++i) {
    const std::string coin = "Coin" + std::to_string(i);
    EXPECT_EQ(Count(all, "Runner enter " + coin), 1) << coin;
    EXPECT_EQ(Count(all, "Runner exit " + coin), 1) << coin;
    EXPECT_EQ(Count(all, coin + " enter Runner"), 1) << coin;
  }
}

TEST_F(TriggerPairTest, OverlappingVolumesLeftInAnyOrderEachReportTheirOwnExit) {
  Ground(10);
  Trigger("Small", glm::vec3(0, 0.5f, 2), 0.3f);
  Trigger("Large", glm::vec3(0, 0.5f, 2), 1.5f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 2));
  runtime.Frame(kDt);
  Lines entered = TakeJournal();
  EXPECT_EQ(Count(entered, "Runner enter Small"), 1);
  EXPECT_EQ(Count(entered, "Runner enter Large"), 1);
  RunStep(runner, 1.0f);  // out of the small one only
  EXPECT_EQ(TakeJournal(), (Lines{"Small exit Runner", "Runner exit Small"}));
  RunStep(runner, 2.0f);
  EXPECT_EQ(TakeJournal(), (Lines{"Large exit Runner", "Runner exit Large"}));
}

TEST_F(TriggerPairTest, AVolumeLeavingPhysicsWhileOverlappedEndsItsPairWithoutAReport) {
  Ground(10);
  SphereCollider& coin = Trigger("Coin", glm::vec3(0, 0.5f, 2), 0.5f);
  Trigger("Other", glm::vec3(0, 0.5f, 2.5f), 0.5f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 2));
  runtime.Frame(kDt);
  TakeJournal();
  coin.object().SetActive(false);
  RunStep(runner, 0.05f);
  EXPECT_TRUE(TakeJournal().empty());
  coin.object().SetActive(true);  // back, still overlapping: a fresh entry
  RunStep(runner, 0.05f);
  EXPECT_EQ(TakeJournal(), (Lines{"Coin enter Runner", "Runner enter Coin"}));
  RunStep(runner, 4.0f);
  const Lines left = TakeJournal();
  EXPECT_EQ(Count(left, "Runner exit Coin"), 1);
  EXPECT_EQ(Count(left, "Runner exit Other"), 1);
}

TEST_F(TriggerPairTest, ALayerChangedAfterJoiningDecidesWhatBlocksTheController) {
  Ground(10);
  BoxCollider& wall = Box("Wall", glm::vec3(0, 0.5f, 2), glm::vec3(3, 1, 0.2f));
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 0));
  runner.collisionMask &= ~Physics::LayerBit("Ghosts");
  runner.Move(glm::vec3(0, 0, 0.5f));
  wall.object().SetLayer("Ghosts");
  runner.Move(glm::vec3(0, 0, 3.0f));
  EXPECT_GT(runner.transform().position().z, 3.0f) << "passes through: its layer is masked";
  wall.object().SetLayer("Default");
  runner.Move(glm::vec3(0, 0, -3.0f));
  EXPECT_GT(runner.transform().position().z, 2.0f) << "blocked again on the way back";
}

}  // namespace
}  // namespace engine::phystest
