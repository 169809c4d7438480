// The first level's tutorial prompts stand where the gesture they ask for, made at once,
// takes the runner past the row it is about: a prompt holds the run where it stands, and
// the jump or lane change starts from there when time goes on. At 30, 60 and 120 frames a
// second, on a fresh install.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UiSystem.h"
#include "game/play/GameController.h"
#include "game/play/LeftArrow.h"
#include "game/play/RightTutor.h"
#include "game/play/UpTutor.h"
#include "game/runner/PlayerController.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

class TutorialPlacementTest : public test::GameTest, public ::testing::WithParamInterface<float> {
 protected:
  TutorialPlacementTest() {
    UpTutor::tutorial_trigger = 0;
    AdsAlwaysReady();
  }
  ~TutorialPlacementTest() override { UpTutor::tutorial_trigger = 0; }

  float dt() const { return GetParam(); }
  GameController& gc() { return *GameController::Instance; }
  float RunnerZ() { return gc().playerController->transform().position().z; }

  /// An upward drag from the screen centre, as a finger makes it.
  void SwipeUp() {
    const glm::vec2 from(270.0f, 480.0f);
    input.Next([from](engine::InputState& s) {
      s.SetPointerPosition(from);
      s.PressPointer();
    });
    Step(1, dt());
    input.Next([from](engine::InputState& s) { s.SetPointerPosition(from + glm::vec2(0, 40)); });
    Step(1, dt());
    input.Next([](engine::InputState& s) { s.ReleasePointer(); });
    Step(1, dt());
  }
  void Tap(const char* button) {
    std::string error;
    ASSERT_TRUE(engine::UiSystem::Click(runtime, button, error)) << error;
    Step(1, dt());
  }
};

TEST_P(TutorialPlacementTest, EachPromptsGestureMadeAtOnceClearsItsRow) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("Level1")) << runtime.lastLoadError();
  constexpr float kPastTheLastPromptsRow = 90.0f;
  std::vector<std::string> answered;
  for (int frame = 0; frame < 6000 && RunnerZ() < kPastTheLastPromptsRow; ++frame) {
    Step(1, dt());
    ASSERT_FALSE(gc().IsDead) << "crashed at z " << RunnerZ() << " after " << answered.size()
                              << " prompts";
    if (runtime.timeScale() != 0.0f) continue;
    if (Get<UpTutor>("UpTutorVolume").up) {
      answered.push_back("up");
      SwipeUp();
    } else if (Get<LeftArrow>("LeftArrowVolume").left) {
      answered.push_back("left");
      Tap("LeftButton");
    } else if (Get<RightTutor>("RightTutorVolume").right) {
      answered.push_back("right");
      Tap("RightButton");
    }
    ASSERT_NE(runtime.timeScale(), 0.0f) << "the gesture did not let the run go on";
  }
  EXPECT_EQ(answered, (std::vector<std::string>{"up", "left", "right"}));
  EXPECT_GE(RunnerZ(), kPastTheLastPromptsRow);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, TutorialPlacementTest,
                         ::testing::Values(1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 120.0f));

}  // namespace
}  // namespace game
