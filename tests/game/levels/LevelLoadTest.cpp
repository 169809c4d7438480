/*
 * Drives the level launcher from stored progress and energy to a refusal or a scene change,
 * checking which panels show on the way. StartMenu fills the preferences before it builds the
 * menu, because the launcher takes values from them at menu start; a test then calls LoadLevel, or
 * an entry point that skips its checks. ExpectArrivesIn and ExpectStaysOnTheMenu step frames and
 * judge the outcome by the active scene and its Arrived object. The last test checks the progress
 * bar's arithmetic without a runtime.
 */
#include "game/levels/LevelLoad.h"

#include <optional>
#include <string>

#include "engine/ui/Button.h"
#include "game/levels/BackgroundLoad.h"
#include "game/play/SavedKeys.h"
#include "tests/game/levels/LevelsTestBase.h"

namespace game {
namespace {

using test::LevelsTest;

// The launcher with its unlock popup, loading screen (bar inside) and energy panel, all
// hidden as a menu starts, and a level button wired as the menu's are.
constexpr const char* kMenu = R"([
  {"id": "launcher", "name": "Launcher", "components": [
    {"type": "PopupOpener", "popup": {"ref": "unlock"}, "dimBackground": false, "duration": 0},
    {"type": "LevelLoad", "LevelUnlockPopup": {"ref": "launcher"},
     "loadingScreen": {"ref": "loading"}, "slider": {"ref": "bar"},
     "energyPanel": {"ref": "energy"}}]},
  {"id": "unlock", "name": "UnlockPopup", "active": false},
  {"id": "loading", "name": "Loading", "active": false, "children": [
    {"id": "bar", "name": "Bar", "components": [{"type": "Slider", "value": 0.3}]}]},
  {"id": "energy", "name": "EnergyPanel", "active": false},
  {"name": "Level5Button", "components": [{"type": "Button", "onClick": [
    {"target": {"ref": "launcher"}, "component": "LevelLoad", "method": "LoadLevel",
     "argument": "Level5"}]}]}
])";

class LevelLoadTest : public LevelsTest {
 protected:
  /// The menu started with these stored values (none: nothing stored).
  void StartMenu(std::optional<int> levelReached, std::optional<int> energy,
                 const char* objects = kMenu) {
    // Several tests call this in a loop, and values left by the previous row, including the
    // fiftypercent key, would otherwise carry over.
    prefs().DeleteAll();
    if (levelReached) SavedKeys::levelReached.Write(prefs(), *levelReached);
    if (energy) SavedKeys::totalEnergy.Write(prefs(), *energy);
    Build(objects, "Main Menu");
    Step(1);
  }
  // Looked up at each call, since StartMenu may have rebuilt the menu within the same test.
  LevelLoad& launcher() { return Get<LevelLoad>("Launcher"); }

  /// Nothing loads in the frames that follow.
  void ExpectStaysOnTheMenu() {
    Step(3);
    EXPECT_EQ(scene(), "Main Menu");
    EXPECT_FALSE(Arrived());
  }
  /// The load started and, a few frames on, has replaced the menu.
  void ExpectArrivesIn(const std::string& level) {
    // Stops at the first frame where both signs hold and gives up after ten; the checks below then
    // report which one is missing.
    for (int i = 0; i < 10 && !(scene() == level && Arrived()); ++i) Step(1);
    EXPECT_EQ(scene(), level);
    EXPECT_TRUE(Arrived());
  }
};

TEST_F(LevelLoadTest, TheFirstLevelWithNoEnergyShowsTheEnergyPanelAndLoadsNothing) {
  // Nothing stored reads as 0 for the launcher, though the energy manager counts 10.
  for (std::optional<int> energy : {std::optional<int>{}, std::optional<int>{0}, {-3}}) {
    SCOPED_TRACE(energy ? std::to_string(*energy) : "nothing stored");
    StartMenu(std::nullopt, energy);
    // A nonzero value planted beforehand, so that the 0 read below must have been written by
    // LoadLevel.
    prefs().SetInt("fiftypercent", 2);
    launcher().LoadLevel("Level1");
    EXPECT_TRUE(Shown("EnergyPanel"));
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_FALSE(Shown("UnlockPopup"));
    EXPECT_EQ(SavedKeys::fiftypercent.Read(prefs()), 0);
    ExpectStaysOnTheMenu();
  }
}

TEST_F(LevelLoadTest, ALockedLevelOpensTheUnlockPopupWhateverTheEnergy) {
  struct Case {
    std::optional<int> levelReached;
    int energy;
    const char* level;
  };
  // A level opens once levelReached is at least its number, so 4 keeps Level5 shut and 8 keeps
  // Level9 shut. The row with energy 0 shows that the lock is checked before the energy.
  const Case cases[] = {{4, 0, "Level5"},
                        {4, 10, "Level5"},
                        {std::nullopt, 10, "Level2"},
                        {0, 10, "Level2"},
                        {8, 1, "Level9"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " with energy " + std::to_string(c.energy));
    StartMenu(c.levelReached, c.energy);
    launcher().LoadLevel(c.level);
    EXPECT_TRUE(Shown("UnlockPopup"));
    EXPECT_FALSE(Shown("EnergyPanel"));
    EXPECT_FALSE(Shown("Loading"));
    // The fallback of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(SavedKeys::fiftypercent.Read(prefs(), -1), 0);
    ExpectStaysOnTheMenu();
  }
}

TEST_F(LevelLoadTest, AnOpenLevelWithEnergyLoadsBehindTheLoadingScreen) {
  // Both values sit at their limits: 5 just opens Level5, and one unit of energy is just enough.
  StartMenu(5, 1);
  // Starts frozen, so the scale of 1 seen after the click must come from the launcher.
  runtime.SetTimeScale(0.0f);
  // Has to listen before the click, or the first value would be missed.
  RecordBar("Bar");
  // Clicking, rather than calling LoadLevel, also covers the component, method and argument named
  // in the menu's JSON.
  Get<engine::Button>("Level5Button").Click();
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_FALSE(Shown("UnlockPopup"));
  EXPECT_FALSE(Shown("EnergyPanel"));
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  ExpectArrivesIn("Level5");
  // Set in the frame the load started, then full once it was prepared.
  EXPECT_EQ(barValues, (std::vector<float>{0.0f, 1.0f}));
  // Spending the unit is the level's business, not the launcher's.
  EXPECT_EQ(SavedKeys::totalEnergy.Read(prefs()), 1);
}

TEST_F(LevelLoadTest, TheFirstLevelIsNeverLocked) {
  StartMenu(std::nullopt, 1);
  launcher().LoadLevel("Level1");
  EXPECT_FALSE(Shown("UnlockPopup"));
  ExpectArrivesIn("Level1");
}

// Names must match exactly, in case and without trailing spaces. "Main Menu" and "New Scene" are
// real scenes, yet LoadLevel does not take them.
TEST_F(LevelLoadTest, AnyOtherNameDoesNothingAtAll) {
  for (const char* name :
       {"", "Level10", "Main Menu", "level1", "Level0", "Level", "Level1 ", "New Scene"}) {
    SCOPED_TRACE(std::string("\"") + name + "\"");
    StartMenu(9, 5);
    runtime.SetTimeScale(0.0f);
    launcher().LoadLevel(name);
    // StartMenu cleared the store, so an absent key shows that the call ended before writing
    // anything.
    EXPECT_FALSE(SavedKeys::fiftypercent.Exists(prefs()));
    EXPECT_FALSE(Shown("UnlockPopup"));
    EXPECT_FALSE(Shown("EnergyPanel"));
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_EQ(runtime.timeScale(), 0.0f);
    ExpectStaysOnTheMenu();
  }
}

TEST_F(LevelLoadTest, EnergyCheckTakesTheLargerOfTheMenuStartValueAndTheStoreNow) {
  struct Case {
    int atStart, later;
    bool loads;
  };
  // Given back while the menu stays open counts; spent meanwhile is not seen.
  for (const Case& c : {Case{0, 2, true}, Case{1, 0, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.atStart) + " then " + std::to_string(c.later));
    StartMenu(1, c.atStart);
    SavedKeys::totalEnergy.Write(prefs(), c.later);
    launcher().LoadLevel("Level1");
    EXPECT_EQ(Shown("EnergyPanel"), !c.loads);
    EXPECT_EQ(Shown("Loading"), c.loads);
    if (c.loads)
      ExpectArrivesIn("Level1");
    else
      ExpectStaysOnTheMenu();
  }
}

TEST_F(LevelLoadTest, TheLevelReachedIsTheValueReadAtMenuStart) {
  StartMenu(4, 3);
  // Unlike energy, progress is not read again: 5 would open Level5, but the launcher still goes by
  // 4.
  SavedKeys::levelReached.Write(prefs(), 5);
  launcher().LoadLevel("Level5");
  EXPECT_TRUE(Shown("UnlockPopup"));
  ExpectStaysOnTheMenu();
}

TEST_F(LevelLoadTest, WithoutItsSceneReferencesTheLauncherStillDecidesAndLoads) {
  constexpr const char* kBare = R"([{"name": "Launcher", "components": [{"type": "LevelLoad"}]}])";
  StartMenu(1, 0, kBare);
  // Level3 is locked and Level1 lacks energy, so these two calls take both refusal paths with no
  // popup or panel to show.
  launcher().LoadLevel("Level3");
  launcher().LoadLevel("Level1");
  ExpectStaysOnTheMenu();
  // No restart is needed, because the energy check also looks at the store at the time of the
  // call.
  SavedKeys::totalEnergy.Write(prefs(), 1);
  launcher().LoadLevel("Level1");
  ExpectArrivesIn("Level1");
  EXPECT_TRUE(NoErrors());
}

TEST_F(LevelLoadTest, LoadLevelOnlySkipsBothChecksAndLeavesTheTimeScale) {
  StartMenu(1, 0);
  // Neither 0 nor 1, so a reset to either would be noticed.
  runtime.SetTimeScale(0.5f);
  launcher().LoadLevelOnly("Level5");
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_FALSE(Shown("UnlockPopup"));
  EXPECT_FALSE(Shown("EnergyPanel"));
  EXPECT_EQ(runtime.timeScale(), 0.5f);
  EXPECT_FALSE(SavedKeys::fiftypercent.Exists(prefs()));
  ExpectArrivesIn("Level5");
}

TEST_F(LevelLoadTest, LoadNewSceneLoadsWithoutTheLoadingScreen) {
  StartMenu(1, 0);
  RecordBar("Bar");
  launcher().LoadNewScene();
  EXPECT_FALSE(Shown("Loading"));
  ExpectArrivesIn("New Scene");
  EXPECT_TRUE(barValues.empty());
}

TEST_F(LevelLoadTest, ALoadThatCannotStartTakesTheLoadingScreenDownAgain) {
  StartMenu(1, 0);
  launcher().LoadLevelOnly("Nowhere");
  // No frame is stepped first: an unknown scene is refused within the call itself.
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_TRUE(log.Contains("Nowhere"));
  ExpectStaysOnTheMenu();
}

TEST_F(LevelLoadTest, ALoadThatFailsTakesTheLoadingScreenDownAgain) {
  StartMenu(1, 0);
  launcher().LoadLevelOnly("Broken");
  // Here the load does start, and the failure comes to light in the frames that follow.
  EXPECT_TRUE(Shown("Loading"));
  Step(3);
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_TRUE(log.Contains("NoSuchComponent"));
  ExpectStaysOnTheMenu();
}

TEST(BackgroundLoadBar, FillsInProportionAndIsFullOncePrepared) {
  struct Case {
    float progress, bar;
  };
  // The bar is progress divided by 0.9 and held between 0 and 1: 0.45 gives 0.5, while 1.0 stays
  // at 1 and -0.2 at 0.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{0.45f, 0.5f}, Case{0.3f, 1.0f / 3.0f},
                        Case{0.9f, 1.0f}, Case{1.0f, 1.0f}, Case{-0.2f, 0.0f}}) {
    EXPECT_FLOAT_EQ(BackgroundLoad::Bar(c.progress), c.bar) << c.progress;
  }
}

}  // namespace
}  // namespace game
