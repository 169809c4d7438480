/*
 * Sets the "Triggered" flag on a flag object's animator when the runner passes through an arch.
 * The fixture builds the scene in SetUp, so its tests only move an object into the arch and read
 * the flag or the resulting state. Other objects must leave the flag unset, and an arch without an
 * animator must let the runner through without errors.
 */
#include "game/runner/Congrats.h"

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class CongratsTest : public GameTest {
 protected:
  CongratsTest() : GameTest(KitConfig()) {}
  void SetUp() override {
    Build(R"([
      {"id": "flag", "name": "flag", "components": [{"type": "Animator",
                                                     "controller": "CongratsController"}]},
      {"name": "arch", "position": [0, 0, 10], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 1]},
        {"type": "Congrats", "anim": {"ref": "flag"}}]},
      )" + Mover("runner", "Player") +
          "," + Mover("crate", "", {5.0f, 0.0f, 0.0f}) + "]");
    Step();
  }
  bool Triggered() { return Get<engine::Animator>("flag").GetBool("Triggered"); }
};

TEST_F(CongratsTest, TheRunnerStartsTheAnimation) {
  Enter("runner", "arch");
  EXPECT_TRUE(Triggered());
  Step();
  EXPECT_EQ(Get<engine::Animator>("flag").currentStateName(), "Cheering");
}

TEST_F(CongratsTest, OtherCollidersChangeNothing) {
  // The crate starts at x = 5, clear of the arch's 3-unit-wide box, so this move is its first
  // contact.
  MoveTo("crate", "arch");
  Step(2);
  EXPECT_FALSE(Triggered());
}

// A fixture of its own, because CongratsTest's SetUp would already have built an arch with an
// animator.
class CongratsWithoutAnimationTest : public GameTest {
 protected:
  CongratsWithoutAnimationTest() : GameTest(KitConfig()) {}
};

TEST_F(CongratsWithoutAnimationTest, TheRunnerPassesWithoutAFault) {
  Build(R"([{"name": "arch", "position": [0, 0, 10], "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [3, 3, 1]}, {"type": "Congrats"}]},
    )" + Mover("runner", "Player") +
        "]");
  Step();
  Enter("runner", "arch");
  EXPECT_TRUE(NoErrors());
}

}  // namespace
}  // namespace game
