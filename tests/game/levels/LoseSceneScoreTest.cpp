/*
 * Checks that a result scene's label shows a stored coin tally chosen by the scene's name. The
 * tallies are written before the scene is built, and one frame is stepped before the label is
 * read.
 */
#include "game/levels/LoseSceneScore.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/levels/LevelComplete.h"
#include "game/play/SavedKeys.h"
#include "tests/game/levels/LevelsTestBase.h"

namespace game {
namespace {

using test::LevelsTest;

class LoseSceneScoreTest : public LevelsTest {};

TEST_F(LoseSceneScoreTest, TheSceneNamePicksTheTallyShown) {
  struct Case {
    const char* scene;
    const char* shown;
  };
  // LoseScene shows Coin(1), LoseScene 2 shows Coin(3) and LoseScene 3 shows Coin(4), negative
  // values included. Coin(2) is never written, and LoseScene 1 shows 0. Other names, LoseScene 4
  // among them, leave the label's own text "scene" in place.
  const Case cases[] = {{"LoseScene", "8"},    {"LoseScene 1", "0"},     {"LoseScene 2", "5"},
                        {"LoseScene 3", "-2"}, {"LoseScene 4", "scene"}, {"WinScene", "scene"},
                        {"Level1", "scene"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    prefs().DeleteAll();
    SavedKeys::Coin(1).Write(prefs(), 8);
    SavedKeys::Coin(3).Write(prefs(), 5);
    SavedKeys::Coin(4).Write(prefs(), -2);
    SavedKeys::Coin(5).Write(prefs(), 9);
    // The result scenes also carry the behaviourless LevelComplete.
    Build(R"([
      {"name": "Result", "components": [{"type": "LevelComplete"},
        {"type": "LoseSceneScore", "score": {"ref": "score"}}]},
      {"id": "score", "name": "Score", "components": [{"type": "Text", "text": "scene"}]}
    ])",
          c.scene);
    Step(1);
    EXPECT_EQ(Get<engine::Text>("Score").text, c.shown);
    EXPECT_NE(Obj("Result").GetComponent<LevelComplete>(), nullptr);
  }
}

TEST_F(LoseSceneScoreTest, WithoutItsLabelTheSceneStartsQuietly) {
  SavedKeys::Coin(1).Write(prefs(), 3);
  Build(R"([{"name": "Result", "components": [{"type": "LoseSceneScore"}]}])", "LoseScene");
  Step(2);
  EXPECT_TRUE(NoErrors());
}

}  // namespace
}  // namespace game
