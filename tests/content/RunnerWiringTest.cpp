// Each level carries what its runner needs: the runner itself under the name its coins go by,
// the swipe detector, a camera that follows it and on-screen controls that steer it.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/ui/Button.h"
#include "game/play/SavedKeys.h"
#include "game/runner/CaneraFollow.h"
#include "game/runner/MobileInput.h"
#include "game/runner/PlayerController.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

class RunnerWiringTest : public test::GameTest, public ::testing::WithParamInterface<int> {
 protected:
  std::string level() const { return "Level" + std::to_string(GetParam()); }
  // Invokes the callbacks wired to the button directly, with no pointer involved. This tests what
  // a button does, not whether a finger can reach it.
  void Click(std::string_view button) { Get<engine::Button>(button).onClick.Invoke(); }
};

TEST_P(RunnerWiringTest, TheRunnerIsFoundFollowedAndSteeredByItsControls) {
  // Written before the load, so that the level already finds the key set when it starts.
  SavedKeys::tutorial_trigger.Write(runtime.prefs(), 1);
  ASSERT_TRUE(runtime.LoadSceneImmediately(level())) << runtime.lastLoadError();
  Step(1);

  engine::Object* hero = runtime.FindWithTag("Player");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->name(), "herolevel" + std::to_string(GetParam()));
  EXPECT_NE(hero->GetComponent<engine::CharacterController>(), nullptr);
  EXPECT_NE(hero->GetComponent<engine::Animator>(), nullptr);
  PlayerController* runner = hero->GetComponent<PlayerController>();
  ASSERT_NE(runner, nullptr);
  ASSERT_NE(MobileInput::Instance.get(), nullptr);
  // The instance is static, so being non-null is not enough: it must belong to the scene of this
  // hero.
  EXPECT_EQ(MobileInput::Instance->object().scene(), hero->scene());
  const auto cameras = runtime.FindComponents<CaneraFollow>();
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_EQ(cameras.front()->player.get(), hero);

  // Starts the run by hand. The steps after it give the runner frames in which to be found on the
  // ground before the controls are tried.
  runner->StartRunning();
  Step(3);
  ASSERT_TRUE(runner->isGrounded);
  Click("LeftButton");
  EXPECT_EQ(runner->desiredLane, 0);
  // Two clicks are needed to cross from lane 0 to lane 2. No frame is stepped between clicks and
  // checks, so the buttons must set the lane at once.
  Click("RightButton");
  Click("RightButton");
  EXPECT_EQ(runner->desiredLane, 2);
  Click("JumpButton");
  // Read before another frame is stepped, so this is the speed the jump sets, with no later change
  // to it.
  EXPECT_FLOAT_EQ(runner->verticalSpeed(), 6.3f);
}

// The end of the range is excluded, so this runs levels 1 to 9.
INSTANTIATE_TEST_SUITE_P(Levels, RunnerWiringTest, ::testing::Range(1, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace game
