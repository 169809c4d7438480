/*
 * Pops a crate up when a walker enters a separate trigger volume. The volume's `trigger` flag
 * carries the event: entering sets it, and the crate's AppearAnim passes it on as the animator's
 * "Triggered" trigger. The tests build a scene, move the walker and then compare the flag, the
 * animator state and the crate's scale. BuildCrate has to come first, because the other helpers
 * look objects up in the built scene.
 */
#include "game/runner/AppearAnim.h"

#include "engine/anim/Animator.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

/// The "PopUpCrate" piece at z = 30 (its volume at z = 20) and a walker.
class AppearAnimTest : public GameTest {
 protected:
  void BuildCrate(const char* walkerTag = "Player") {
    Build(std::string(R"([{"prefab": "PopUpCrate", "id": "piece", "position": [1, 0, 30],
        "children": []},)") +
          Mover("Walker", walkerTag, {0.0f, 0.5f, 0.0f}) + "]");
    Step();
  }
  void EnterVolume() { WalkTo("Walker", {0.0f, 0.5f, 20.0f}); }
  engine::Animator& anim() { return Get<engine::Animator>("Crate"); }
  AppearAnimationTrigger& volume() { return Get<AppearAnimationTrigger>("Volume"); }
};

TEST_F(AppearAnimTest, StaysHiddenUntilTheRunnerEntersTheLinkedVolume) {
  BuildCrate();
  EXPECT_EQ(Get<AppearAnim>("Crate").anim.get(), &anim());
  StepSeconds(2.0f);
  EXPECT_FALSE(volume().trigger);
  EXPECT_FALSE(anim().GetTrigger("Triggered"));
  EXPECT_EQ(anim().currentStateName(), "Hidden");
  EXPECT_FLOAT_EQ(Obj("Crate").transform().localScale().x, 0.0f);
}

TEST_F(AppearAnimTest, PopsUpOnceEnteredAndKeepsFiringItsTrigger) {
  BuildCrate();
  EnterVolume();
  EXPECT_TRUE(volume().trigger);
  // The flag is already up here, but the state is read a frame later so that the animator has had
  // a chance to take the trigger.
  Step();
  EXPECT_EQ(anim().currentStateName(), "Appear");
  Place("Walker", {0.0f, 0.5f, 0.0f});  // leaving clears nothing
  StepSeconds(1.0f);
  EXPECT_TRUE(volume().trigger);
  EXPECT_TRUE(anim().GetTrigger("Triggered"));  // fired again, every frame
  EXPECT_FLOAT_EQ(Obj("Crate").transform().localScale().x, 1.0f);
}

TEST_F(AppearAnimTest, TheVolumeStartsUnenteredWhateverTheSceneSays) {
  // The scene data stores `trigger` as true, so a false value after the first frame shows that
  // starting the volume resets it.
  Build(R"([{"name": "Volume", "components": [{"type": "BoxCollider", "isTrigger": true},
    {"type": "AppearAnimationTrigger", "trigger": true}]}])");
  Step();
  EXPECT_FALSE(volume().trigger);
}

TEST_F(AppearAnimTest, SomethingElseEnteringChangesNothing) {
  BuildCrate("Untagged");
  EnterVolume();
  StepSeconds(1.0f);
  EXPECT_FALSE(volume().trigger);
  EXPECT_EQ(anim().currentStateName(), "Hidden");
}

TEST_F(AppearAnimTest, WithoutAVolumeOrAStateMachineNothingFails) {
  Build(R"([{"name": "Lone", "components": [{"type": "AppearAnim"}]},
    {"id": "v", "name": "Volume", "components": [{"type": "AppearAnimationTrigger", "trigger": true}]},
    {"name": "NoMachine", "components": [{"type": "AppearAnim", "appearAnimationTrigger": {"ref": "v"}}]}])");
  Step();
  // Raised by hand after the first frame, since starting the volume would have cleared it.
  // NoMachine then has a set flag but no animator to pass it to.
  volume().trigger = true;
  Step(3);
  EXPECT_EQ(Get<AppearAnim>("NoMachine").anim.get(), nullptr);
}

}  // namespace
}  // namespace game
