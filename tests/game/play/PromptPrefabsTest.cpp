// The prompt objects of content/prefabs: they load, and their markers hide them at start.
#include "game/play/RightArrow.h"
#include "game/play/Tutorial.h"
#include "game/play/UpArrow.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

class PromptPrefabsTest : public test::GameTest {};

TEST_F(PromptPrefabsTest, EachLoadsUnderTheCanvasAndHidesItselfAtStart) {
  Build(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"prefab": "SwipeUpPrompt"}, {"prefab": "TapLeftPrompt"}, {"prefab": "TapRightPrompt"}]}])");
  EXPECT_NO_THROW(Get<UpArrow>("SwipeUpPrompt"));
  EXPECT_NO_THROW(Get<Tutorial>("TapLeftPrompt"));
  EXPECT_NO_THROW(Get<RightArrow>("TapRightPrompt"));
  Step(1);
  for (const char* prompt : {"SwipeUpPrompt", "TapLeftPrompt", "TapRightPrompt"})
    EXPECT_FALSE(Shown(prompt)) << prompt;
}

}  // namespace
}  // namespace game
