/*
 * Sends a pair of fish leaping to opposite sides when a walker enters the volume ahead of them.
 * The FishTrigger on the volume holds a reference to each fish, and each fish drives the animator
 * on its own object. The tests follow that path from the references found at start, through the
 * animator states, to the positions the leap produces. The scene must be built before the walker
 * is moved.
 */
#include "game/runner/FishTrigger.h"

#include "engine/anim/Animator.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

/// The "FishPair" piece at z = 30 (its volume at z = 22) and a walker.
class FishTriggerTest : public GameTest {
 protected:
  void BuildPair(const char* walkerTag = "Player") {
    Build(std::string(R"([{"prefab": "FishPair", "id": "piece", "position": [0, 0, 30]},)") +
          Mover("Walker", walkerTag, {0.0f, 0.5f, 0.0f}) + "]");
    Step();
  }
  void EnterVolume() { WalkTo("Walker", {0.0f, 0.5f, 22.0f}); }
  std::string State(const char* fish) { return Get<engine::Animator>(fish).currentStateName(); }
};

TEST_F(FishTriggerTest, EachFishFindsItsOwnStateMachine) {
  BuildPair();
  // Comparing addresses shows that each fish holds the animator of its own object and not the
  // other fish's.
  EXPECT_EQ(Get<Fish1>("FishRight").anim1.get(), &Get<engine::Animator>("FishRight"));
  EXPECT_EQ(Get<Fish2>("FishLeft").anim2.get(), &Get<engine::Animator>("FishLeft"));
  EXPECT_EQ(Get<FishTrigger>("FishPair").fish1.get(), &Get<Fish1>("FishRight"));
}

TEST_F(FishTriggerTest, TheRunnerSendsOneFishLeapingRightAndTheOtherLeft) {
  BuildPair();
  // Taken before the walker moves, since the leap changes these positions and the later checks are
  // relative to them.
  const glm::vec3 right = Pos("FishRight"), left = Pos("FishLeft");
  EnterVolume();
  // Gives the animators a frame to act on their triggers before the states are read.
  Step();
  EXPECT_EQ(State("FishRight"), "LeapRight");
  EXPECT_EQ(State("FishLeft"), "LeapLeft");
  StepSeconds(0.5f);  // high above the water, on the way out to its side
  EXPECT_GT(Pos("FishRight").y, right.y + 1.5f);
  EXPECT_GT(Pos("FishRight").x, right.x + 0.8f);
  EXPECT_GT(Pos("FishLeft").y, left.y + 1.5f);
  EXPECT_LT(Pos("FishLeft").x, left.x - 0.8f);
  StepSeconds(1.0f);  // back under
  EXPECT_LT(Pos("FishRight").y, right.y);
  // Each fish ends 2.2 units out from where it began, to the right here and to the left below.
  EXPECT_NEAR(Pos("FishRight").x, right.x + 2.2f, 1e-3f);
  EXPECT_LT(Pos("FishLeft").y, left.y);
  EXPECT_NEAR(Pos("FishLeft").x, left.x - 2.2f, 1e-3f);
}

TEST_F(FishTriggerTest, SomethingElseEnteringChangesNothing) {
  BuildPair("Untagged");
  EnterVolume();
  StepSeconds(1.0f);
  EXPECT_EQ(State("FishRight"), "Swim");
  EXPECT_EQ(State("FishLeft"), "Swim");
  // Also rules out a trigger that was fired but not yet taken by the animator.
  EXPECT_FALSE(Get<engine::Animator>("FishRight").GetTrigger("JumpRight"));
}

TEST_F(FishTriggerTest, AMissingFishLeavesTheOtherToLeap) {
  // Only `fish2` is set, so the volume has to skip the absent `fish1` and still reach the second
  // fish.
  Build(R"([{"name": "Volume", "position": [0, 0, 10], "components": [
      {"type": "BoxCollider", "isTrigger": true}, {"type": "FishTrigger", "fish2": {"ref": "f"}}]},
    {"id": "f", "name": "Fish", "components": [{"type": "Animator", "controller": "FishController"},
      {"type": "Fish2"}]},
    )" + Mover("Walker", "Player") +
        "]");
  Step();
  Place("Walker", {0.0f, 0.0f, 10.0f});
  Step(2);
  EXPECT_EQ(State("Fish"), "LeapLeft");
}

}  // namespace
}  // namespace game
