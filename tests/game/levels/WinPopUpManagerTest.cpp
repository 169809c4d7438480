/*
 * Opens the level-end popup in scenes of different names and checks what it saves, submits, shows
 * and loads. The scene name gives the level, and the saved tallies give the score, the stars and
 * the leaderboard total. Opening does the saving and submitting within its first frame, so each
 * test writes its prefs before Open. The button methods are then called directly or through the
 * wired button, and scene changes are followed by stepping until the new scene has arrived.
 */
#include "game/levels/WinPopUpManager.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Leaderboard.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/play/SavedKeys.h"
#include "tests/game/levels/LevelsTestBase.h"

namespace game {
namespace {

using test::LevelsTest;

// The popup as a level end opens it: star covers (the middle one hidden by the scene),
// title and score labels, a hidden loading view with its bar, and the next-level button.
constexpr const char* kPopup = R"([
  {"id": "popup", "name": "Popup", "components": [
    {"type": "WinPopUpManager", "LevelStars": [{"ref": "s0"}, {"ref": "s1"}, {"ref": "s2"}],
     "levelText": {"ref": "title"}, "slider": {"ref": "bar"}, "loadingScreen": {"ref": "loading"},
     "scoreAmountText": {"ref": "amount"}}],
   "children": [
    {"id": "s0", "name": "Star0"}, {"id": "s1", "name": "Star1", "active": false},
    {"id": "s2", "name": "Star2"},
    {"id": "title", "name": "Title", "components": [{"type": "Text", "text": "scene title"}]},
    {"id": "amount", "name": "Amount", "components": [{"type": "Text", "text": "scene score"}]},
    {"id": "loading", "name": "Loading", "active": false, "children": [
      {"id": "bar", "name": "Bar", "components": [{"type": "Slider", "value": 0.3}]}]},
    {"name": "NextButton", "components": [{"type": "Button", "onClick": [
      {"target": {"ref": "popup"}, "component": "WinPopUpManager", "method": "NextLevel"}]}]}
  ]}
])";

class WinPopUpManagerTest : public LevelsTest {
 protected:
  // Builds the scene under the level's name and runs one frame, after which the popup's start work
  // can be checked.
  void Open(const std::string& level, const char* objects = kPopup) {
    Build(objects, level);
    Step(1);
  }
  WinPopUpManager& popup() { return Get<WinPopUpManager>("Popup"); }
  std::array<bool, 3> Stars() { return {Shown("Star0"), Shown("Star1"), Shown("Star2")}; }
  std::optional<int64_t> Submitted() { return engine::Leaderboard::Of(runtime).LastScore(); }
  void ArriveIn(const std::string& next) {
    // Background loads may take several frames. The limit of ten makes a load that does not finish
    // fail in the checks below instead of looping for good.
    for (int i = 0; i < 10 && !(scene() == next && Arrived()); ++i) Step(1);
    EXPECT_EQ(scene(), next);
    EXPECT_TRUE(Arrived());
  }
};

TEST_F(WinPopUpManagerTest, TheLevelReachedOnlyGoesUp) {
  struct Case {
    const char* level;
    std::optional<int> stored;
    int after;
  };
  // Finishing level N stores N + 1 unless more is stored already: level 3 turns 3 into 4 but keeps
  // 7. Level 9 stores 10, one past the last level.
  const Case cases[] = {{"Level3", 3, 4},
                        {"Level3", 7, 7},
                        {"Level3", 4, 4},
                        {"Level3", std::nullopt, 4},
                        {"Level1", std::nullopt, 2},
                        {"Level9", 9, 10},
                        {"Level9", 2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " with " +
                 (c.stored ? std::to_string(*c.stored) : "nothing") + " stored");
    prefs().DeleteAll();
    if (c.stored) SavedKeys::levelReached.Write(prefs(), *c.stored);
    Open(c.level);
    EXPECT_EQ(SavedKeys::levelReached.Read(prefs()), c.after);
  }
}

TEST_F(WinPopUpManagerTest, TheLeaderboardGetsTheSumOfAllNineTallies) {
  // Each level's tally is its own number, so the sum is 1 + 2 + ... + 9 = 45, and a level left out
  // would change it.
  for (int level = 1; level <= 9; ++level) SavedKeys::Coin(level).Write(prefs(), level);
  Open("Level3");
  EXPECT_EQ(Submitted(), 45);
  // Summed in 64 bits: two large tallies do not wrap.
  SavedKeys::Coin(1).Write(prefs(), std::numeric_limits<int32_t>::max());
  SavedKeys::Coin(9).Write(prefs(), std::numeric_limits<int32_t>::max());
  // The popup is built anew so that it adds up the changed tallies; the old one submitted its sum
  // when it opened.
  Open("Level3");
  // Levels 2 to 8 still add 35, for 4294967329 in all. The int64_t factor makes the product 64
  // bits wide, as it would overflow an int.
  EXPECT_EQ(Submitted(),
            int64_t{2} * std::numeric_limits<int32_t>::max() + 2 + 3 + 4 + 5 + 6 + 7 + 8);
}

TEST_F(WinPopUpManagerTest, ShowsTheTitleTheLevelsTallyAndItsStars) {
  SavedKeys::Coin(3).Write(prefs(), 7);
  // The next level has a different tally, so reading the wrong level would show "10" and three
  // stars.
  SavedKeys::Coin(4).Write(prefs(), 10);
  Open("Level3");
  EXPECT_EQ(popup().coinScoreLocal, 7);
  EXPECT_EQ(Get<engine::Text>("Title").text, "Level 3");
  EXPECT_EQ(Get<engine::Text>("Amount").text, "7");
  // A tally of 7 earns two stars: the first cover is hidden, the second was hidden by the scene
  // already, and the third stays.
  EXPECT_EQ(Stars(), (std::array<bool, 3>{false, false, true}));
}

TEST_F(WinPopUpManagerTest, ANoCoinFinishShowsZeroAndLeavesTheStarsAsTheSceneMadeThem) {
  // This tally belongs to another level: it counts in the submitted total but must not appear as
  // the score of level 5.
  SavedKeys::Coin(2).Write(prefs(), 10);
  Open("Level5");
  EXPECT_EQ(Get<engine::Text>("Title").text, "Level 5");
  EXPECT_EQ(Get<engine::Text>("Amount").text, "0");
  EXPECT_EQ(Stars(), (std::array<bool, 3>{true, false, true}));
  EXPECT_EQ(Submitted(), 10);
}

TEST_F(WinPopUpManagerTest, APopupWithNothingWiredStillUnlocksAndSubmits) {
  SavedKeys::Coin(3).Write(prefs(), 4);
  Open("Level3", R"([{"name": "Popup", "components": [{"type": "WinPopUpManager"}]}])");
  // This 4 is the next level, 3 + 1; the 4s below are the tally.
  EXPECT_EQ(SavedKeys::levelReached.Read(prefs()), 4);
  EXPECT_EQ(popup().coinScoreLocal, 4);
  EXPECT_EQ(Submitted(), 4);
  EXPECT_TRUE(NoErrors());
}

TEST_F(WinPopUpManagerTest, OutsideALevelSceneOnlyTheTotalIsSubmitted) {
  SavedKeys::Coin(1).Write(prefs(), 6);
  // "Level0" has a number but is not a level, so it is handled like a name without one.
  for (const char* name : {"Bonus", "", "Level0"}) {
    SCOPED_TRACE(std::string("\"") + name + "\"");
    Open(name);
    // Asks for the key itself, since a value read back would not tell an absent key from a stored
    // one.
    EXPECT_FALSE(SavedKeys::levelReached.Exists(prefs()));
    EXPECT_EQ(Get<engine::Text>("Title").text, "scene title");
    EXPECT_EQ(Get<engine::Text>("Amount").text, "scene score");
    EXPECT_EQ(Submitted(), 6);
    // Outside a level the button has no next level to go to, so neither the loading view nor a log
    // line appears.
    Get<engine::Button>("NextButton").Click();
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_TRUE(log.GameLines().empty());
  }
}

TEST_F(WinPopUpManagerTest, NextLevelAfterTheLastLevelLoadsTheMenuAtOnce) {
  Open("Level9");
  // Time is held to show that the load does not need game time to pass.
  runtime.SetTimeScale(0.0f);
  popup().NextLevel();
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_TRUE(log.GameLines().empty());
  // One step is enough here, unlike the background loads that need ArriveIn.
  Step(1);
  EXPECT_EQ(scene(), "Main Menu");
  EXPECT_TRUE(Arrived());
}

TEST_F(WinPopUpManagerTest, NextLevelLogsTheDigitAndLoadsTheNextLevelBehindTheBar) {
  Open("Level3");
  runtime.SetTimeScale(0.0f);
  // Recording has to start before the click, or the reset of the bar from the scene's 0.3 to 0
  // could be missed.
  RecordBar("Bar");
  Get<engine::Button>("NextButton").Click();
  // The logged digit is the level just finished, not the one about to load.
  EXPECT_EQ(log.GameLines(), std::vector<std::string>{"3"});
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  ArriveIn("Level4");
  EXPECT_EQ(barValues, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(WinPopUpManagerTest, RestartLevelReloadsTheSameSceneForFree) {
  // Both values are saved before the restart, so a charge for it would show as something other
  // than 4.
  SavedKeys::totalEnergy.Write(prefs(), 4);
  SavedKeys::count.Write(prefs(), 4);
  Open("Level3");
  runtime.SetTimeScale(0.0f);
  popup().RestartLevel();
  EXPECT_FALSE(Shown("Loading"));
  // The scene name is the same before and after, so the wait depends on Arrived() to tell that the
  // reload is done.
  ArriveIn("Level3");
  // The popup existed just in the scene built above; its absence, even among hidden objects, shows
  // that the scene was really replaced.
  EXPECT_EQ(runtime.FindIncludingHidden("Popup"), nullptr);
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs()), 4);
  EXPECT_EQ(SavedKeys::count.Read(prefs()), 4);
  // Restarting leaves time held, whereas NextLevel sets it back to 1.
  EXPECT_EQ(runtime.timeScale(), 0.0f);
}

TEST_F(WinPopUpManagerTest, MainMenuLoadsTheMenuInTheBackground) {
  Open("Level4");
  RecordBar("Bar");
  popup().MainMenu();
  EXPECT_FALSE(Shown("Loading"));
  // The old scene stays up while the menu loads behind it.
  EXPECT_EQ(scene(), "Level4");
  ArriveIn("Main Menu");
  EXPECT_TRUE(barValues.empty());
}

}  // namespace
}  // namespace game
