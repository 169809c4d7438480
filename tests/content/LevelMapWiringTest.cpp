// The level map and the result screens as the scene writers lay them out: each level card
// launches its own level and holds that level's star covers, lock and background; the win
// popup and the win scenes show the stars of the level they stand for. A reference crossed
// between cards would show one level's progress on another's card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/levels/LevelLoad.h"
#include "game/levels/StarAlligner.h"
#include "game/levels/StarManager.h"
#include "game/levels/WinPopUpManager.h"
#include "tests/game/GameTestHarness.h"

namespace kestrel::content {
namespace {

// Climbs the parent links from the object itself, so an object counts as inside itself. A null
// object is inside nothing.
bool Inside(const engine::Object* object, const engine::Object& ancestor) {
  for (; object; object = object->parent())
    if (object == &ancestor) return true;
  return false;
}

class LevelMapWiringTest : public game::test::GameTest {
 protected:
  /// The object of the menu button that asks the launcher for `level`, or null.
  engine::Object* CardOf(const std::string& level) {
    // Finds the card by what its click does, not by its object's name: some callback must call
    // LoadLevel with this level on an object that holds a LevelLoad. The first such button wins.
    // Its own object is returned, so the star, lock and background checks need those parts at or
    // below the button.
    for (engine::Button* button : runtime.FindComponents<engine::Button>())
      for (const engine::CallbackEntry& call : button->onClick.entries)
        if (call.method == "LoadLevel" && call.argument == level && call.target.get() &&
            call.target.get()->GetComponent<game::LevelLoad>())
          return &button->object();
    return nullptr;
  }

  /// Three covers, shown as the scene starts, inside `holder`, laid out from the left: the
  /// first one covers the first star earned.
  static void ExpectStarGroup(const std::vector<engine::ObjectRef>& group,
                              const engine::Object& holder) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller goes on
    // with its next checks.
    ASSERT_EQ(group.size(), 3u);
    // Starts far to the left so that the first cover passes. Each later one must then lie strictly
    // to the right of the one before: x of -40, 0, 40 passes, while two covers at the same x fail.
    float left = -1e9f;
    for (const engine::ObjectRef& ref : group) {
      const engine::Object* cover = ref.get();
      ASSERT_NE(cover, nullptr);
      EXPECT_TRUE(Inside(cover, holder)) << cover->name();
      EXPECT_TRUE(cover->activeSelf()) << cover->name();
      const auto* rect = cover->GetComponent<engine::RectTransform>();
      ASSERT_NE(rect, nullptr);
      EXPECT_GT(rect->anchoredPosition.x, left) << cover->name();
      left = rect->anchoredPosition.x;
    }
  }
};

TEST_F(LevelMapWiringTest, EachCardLaunchesItsLevelWithItsOwnStarsLockAndBackground) {
  ASSERT_TRUE(runtime.LoadSceneImmediately("Main Menu")) << runtime.lastLoadError();
  auto* map = runtime.FindComponent<game::StarManager>();
  ASSERT_NE(map, nullptr);
  // These tables point into the component's own fields, so they hold only while the loaded map
  // lives. Stars are indexed by level - 1.
  const std::vector<engine::ObjectRef>* stars[] = {
      &map->Level1Stars, &map->Level2Stars, &map->Level3Stars, &map->Level4Stars, &map->Level5Stars,
      &map->Level6Stars, &map->Level7Stars, &map->Level8Stars, &map->Level9Stars};
  // Locks and backgrounds begin at level 2, so they are indexed by level - 2: level 2 reads entry
  // 0, Level2Lock, and level 9 reads entry 7, Level9Lock.
  const engine::ObjectRef* locks[] = {&map->Level2Lock, &map->Level3Lock, &map->Level4Lock,
                                      &map->Level5Lock, &map->Level6Lock, &map->Level7Lock,
                                      &map->Level8Lock, &map->Level9Lock};
  const engine::ObjectRef* backgrounds[] = {&map->Background2, &map->Background3, &map->Background4,
                                            &map->Background5, &map->Background6, &map->Background7,
                                            &map->Background8, &map->Background9};
  for (int level = 1; level <= 9; ++level) {
    SCOPED_TRACE("Level" + std::to_string(level));
    const engine::Object* card = CardOf("Level" + std::to_string(level));
    ASSERT_NE(card, nullptr);
    ExpectStarGroup(*stars[level - 1], *card);
    // Level 1 has no lock or background entry. Going on would index the tables at -1.
    if (level == 1) continue;
    const engine::Object* lock = locks[level - 2]->get();
    const engine::Object* background = backgrounds[level - 2]->get();
    ASSERT_NE(lock, nullptr);
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(Inside(lock, *card));
    EXPECT_TRUE(Inside(background, *card));
    // The test steps no frame after the load, so this is the state the scene starts in: locked
    // cards show the lock and keep the background hidden.
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(background->activeSelf());
  }

  auto* launcher = runtime.FindComponent<game::LevelLoad>();
  ASSERT_NE(launcher, nullptr);
  EXPECT_NE(launcher->LevelUnlockPopup.get(), nullptr);
  const engine::Object* loading = launcher->loadingScreen.get();
  const engine::Object* energy = launcher->energyPanel.get();
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(energy, nullptr);
  EXPECT_FALSE(loading->activeSelf());
  EXPECT_FALSE(energy->activeSelf());
  // The slider must be known to exist before its object is taken on the next line.
  ASSERT_NE(launcher->slider.get(), nullptr);
  EXPECT_TRUE(Inside(&launcher->slider.get()->object(), *loading));
}

TEST_F(LevelMapWiringTest, EachWinSceneShowsTheStarsOfItsOwnLevel) {
  // The number in a scene's name is one less than its level: "WinScene" stands for level 1 and
  // "WinScene 3" for level 4, which is checked against Level4Stars.
  const char* scenes[] = {"WinScene", "WinScene 1", "WinScene 2", "WinScene 3"};
  for (int level = 1; level <= 4; ++level) {
    SCOPED_TRACE(scenes[level - 1]);
    ASSERT_TRUE(runtime.LoadSceneImmediately(scenes[level - 1])) << runtime.lastLoadError();
    // Looked up again after each load, so that the groups are read from the scene just loaded.
    // Only the group of the scene's own level is checked.
    auto* aligner = runtime.FindComponent<game::StarAlligner>();
    ASSERT_NE(aligner, nullptr);
    const std::vector<engine::ObjectRef>* groups[] = {&aligner->Level1Stars, &aligner->Level2Stars,
                                                      &aligner->Level3Stars, &aligner->Level4Stars};
    // Taking the front of an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(groups[level - 1]->empty());
    const engine::Object* first = groups[level - 1]->front().get();
    ASSERT_NE(first, nullptr);
    // No holder is known by name here, so the first cover's parent serves as one. The check then
    // asks that the other two covers sit under that same parent.
    ExpectStarGroup(*groups[level - 1], *first->parent());
    EXPECT_NE(aligner->score.get(), nullptr);
  }
}

TEST_F(LevelMapWiringTest, TheWinPopupShowsItsStarsAndHidesItsLoadingView) {
  Build(R"([{"prefab": "WinPopup"}])", "Level5");
  auto* popup = runtime.FindComponent<game::WinPopUpManager>();
  ASSERT_NE(popup, nullptr);
  // The holder is the object that carries the popup's manager, so the covers must belong to the
  // popup itself.
  ExpectStarGroup(popup->LevelStars, popup->object());
  EXPECT_NE(popup->levelText.get(), nullptr);
  EXPECT_NE(popup->scoreAmountText.get(), nullptr);
  const engine::Object* loading = popup->loadingScreen.get();
  ASSERT_NE(loading, nullptr);
  EXPECT_FALSE(loading->activeSelf());
  ASSERT_NE(popup->slider.get(), nullptr);
  // Tells that the slider is part of the loading view, and so belongs to what was just found
  // hidden.
  EXPECT_TRUE(Inside(&popup->slider.get()->object(), *loading));
}

}  // namespace
}  // namespace kestrel::content
