/*
 * Builds small menu scenes from JSON text, steps the runtime and checks what the menu controls did
 * to them. Saved values go into prefs before the scene is built, and the results are read after at
 * least one frame has run. A scene change is asked for in one frame and shows in the next.
 */
#include <optional>
#include <string>

#include "game/levels/LevelLoader.h"
#include "game/levels/MenuController.h"
#include "game/play/SavedKeys.h"
#include "tests/game/levels/LevelsTestBase.h"

namespace game {
namespace {

using test::LevelsTest;

class MenuControlsTest : public LevelsTest {};

TEST_F(MenuControlsTest, TheContinueControlShowsOnlyForAStoredOneOrTwo) {
  struct Case {
    std::optional<int> stored;
    bool shown;
  };
  const Case cases[] = {{1, true},  {2, true},   {0, false},
                        {3, false}, {-1, false}, {std::nullopt, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
    // Clears the value of the case before; otherwise the last case, with nothing stored, would run
    // on the -1 left behind.
    prefs().DeleteAll();
    if (c.stored) SavedKeys::fiftypercent.Write(prefs(), *c.stored);
    // The scene's own visibility is the opposite, so the step is seen to set it.
    Build(std::string(R"([
      {"name": "Menu", "components": [{"type": "MenuController", "continueButton": {"ref": "c"}}]},
      {"id": "c", "name": "Continue", "active": )") +
              (c.shown ? "false" : "true") + "}]",
          "Main Menu");
    Step(1);
    EXPECT_EQ(Shown("Continue"), c.shown);
  }
}

TEST_F(MenuControlsTest, TheContinueControlMayBeLeftOut) {
  SavedKeys::fiftypercent.Write(prefs(), 1);
  Build(R"([{"name": "Menu", "components": [{"type": "MenuController"}]}])", "Main Menu");
  Step(2);
  EXPECT_TRUE(NoErrors());
}

TEST_F(MenuControlsTest, LevelLoaderReplacesTheSceneAtTheEndOfTheFrame) {
  Build(R"([{"name": "Loader", "components": [{"type": "LevelLoader"}]}])", "Main Menu");
  Step(1);
  Get<LevelLoader>("Loader").LoadLevel("Level3");
  // LoadLevel only asks for the change, so the old scene still stands until the next Step.
  EXPECT_EQ(scene(), "Main Menu");
  Step(1);
  EXPECT_EQ(scene(), "Level3");
  EXPECT_TRUE(Arrived());
}

TEST_F(MenuControlsTest, LevelLoaderKeepsTheSceneForAnUnknownName) {
  Build(R"([{"name": "Loader", "components": [{"type": "LevelLoader"}]}])", "Main Menu");
  Step(1);
  Get<LevelLoader>("Loader").LoadLevel("Level8");
  // A known name swaps the scene within one step, so two steps give a wrong swap time to show.
  Step(2);
  EXPECT_EQ(scene(), "Main Menu");
  EXPECT_TRUE(log.Contains("Level8"));
}

}  // namespace
}  // namespace game
