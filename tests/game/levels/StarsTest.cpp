/*
 * Checks how tallies become stars, first on the bare rule and then through the map and win scenes
 * that use it. A star counts as earned when its cover is hidden, so `false` in a Shows value means
 * a star is visible. Scenes are put together as JSON strings by the group helpers, with the saved
 * tallies written first, because the components are checked on what they did in the first frame
 * after the build. The fixtures share the lookups by name prefix, such as "L3S" for the three
 * covers of level 3.
 */
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/levels/StarRule.h"
#include "game/play/SavedKeys.h"
#include "tests/game/levels/LevelsTestBase.h"

namespace game {
namespace {

using test::LevelsTest;
using Shows = std::array<bool, 3>;

/// A star group of three covers named `<prefix>0` .. `<prefix>2`, shown as `shows` says.
std::string Group(const std::string& prefix, Shows shows = {true, true, true}) {
  std::string objects;
  for (int k = 0; k < 3; ++k) {
    // The separator goes before each object but the first, so the result can be put into a longer
    // list without a stray comma.
    if (k) objects += ", ";
    objects += R"({"id": ")" + prefix + std::to_string(k) + R"(", "name": ")" + prefix +
               std::to_string(k) + R"(", "active": )" + (shows[k] ? "true" : "false") + "}";
  }
  return objects;
}
// The ids here must match the ones Group writes for the same prefix, or the references in the
// scene would point at nothing.
std::string GroupRefs(const std::string& prefix) {
  return R"([{"ref": ")" + prefix + R"(0"}, {"ref": ")" + prefix + R"(1"}, {"ref": ")" + prefix +
         R"(2"}])";
}

class StarsTest : public LevelsTest {
 protected:
  Shows Showing(const std::string& prefix) {
    return {Shown(prefix + "0"), Shown(prefix + "1"), Shown(prefix + "2")};
  }
  // The pointers go to objects of the scene now built, so they have to be fetched again after each
  // Build.
  std::vector<engine::ObjectRef> Refs(const std::string& prefix) {
    return {&Obj(prefix + "0"), &Obj(prefix + "1"), &Obj(prefix + "2")};
  }
};

// The middle cover starts hidden, a look that no tally in the cases below produces; a group left
// alone can so be told from one that was set.
constexpr Shows kUntouched = {true, false, true};

TEST_F(StarsTest, TheStarRuleCoversTheStarsNotEarned) {
  struct Case {
    int tally;
    int stars;
    std::optional<Shows> shows;  // none: left as the scene made it
  };
  // The tallies sit on the edges of each band: 10 gives three stars, 6 to 9 two, 1 to 5 one.
  // Anything outside 1 to 10 gives none and leaves the covers as they were, which differs from
  // showing all three.
  const Case cases[] = {
      {10, 3, Shows{false, false, false}},
      {9, 2, Shows{false, false, true}},
      {6, 2, Shows{false, false, true}},
      {5, 1, Shows{false, true, true}},
      {1, 1, Shows{false, true, true}},
      {0, 0, std::nullopt},
      {-1, 0, std::nullopt},
      {11, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tally " + std::to_string(c.tally));
    EXPECT_EQ(StarRule::Stars(c.tally), c.stars);
    // From two different starting looks, so both what is set and what is left show.
    for (Shows start : {kUntouched, Shows{false, true, false}}) {
      Build("[" + Group("S", start) + "]");
      StarRule::Apply(Refs("S"), c.tally);
      // With no expected look the starting one must still be there. Tally 9 gives {false, false,
      // true} from both starts, while tally 0 gives back each start.
      EXPECT_EQ(Showing("S"), c.shows.value_or(start));
    }
  }
}

TEST_F(StarsTest, AShortOrPartlyEmptyGroupIsSetAsFarAsItGoes) {
  Build("[" + Group("S") + "]");
  // A tally of 10 would hide all three covers, but the list has one usable entry: S0 is hidden,
  // the null is passed over, and S2 is not in the list.
  StarRule::Apply({&Obj("S0"), nullptr}, 10);
  EXPECT_EQ(Showing("S"), (Shows{false, true, true}));
  StarRule::Apply({}, 10);
  // The place in the list decides, not the name: S1 at index 1 is hidden, while S2 at index 3 lies
  // past the three stars and stays shown. S0 is still hidden from the first call.
  StarRule::Apply({nullptr, &Obj("S1"), nullptr, &Obj("S2")}, 10);
  EXPECT_EQ(Showing("S"), (Shows{false, false, true}));
}

// The level map -----------------------------------------------------------------------------

class StarManagerTest : public StarsTest {
 protected:
  /// The map: nine star groups (all covers shown), eight locks shown, eight backgrounds
  /// hidden, as a menu scene starts.
  void StartMap(std::optional<int> levelReached, const std::array<int, 9>& tallies = {}) {
    prefs().DeleteAll();
    if (levelReached) SavedKeys::levelReached.Write(prefs(), *levelReached);
    // Levels count from 1 and the array from 0. A tally of 0 is not written, so such a level has
    // no saved key at all.
    for (int level = 1; level <= 9; ++level)
      if (tallies[level - 1]) SavedKeys::Coin(level).Write(prefs(), tallies[level - 1]);
    std::string manager = R"({"name": "Map", "components": [{"type": "StarManager")";
    std::string objects;
    for (int level = 1; level <= 9; ++level) {
      const std::string n = std::to_string(level);
      manager += R"(, "Level)" + n + R"(Stars": )" + GroupRefs("L" + n + "S");
      objects += ", " + Group("L" + n + "S");
      // Level 1 gets stars but no lock or background, since it is open from the start.
      if (level == 1) continue;
      manager += R"(, "Level)" + n + R"(Lock": {"ref": "lock)" + n + R"("}, "Background)" + n +
                 R"(": {"ref": "bg)" + n + R"("})";
      objects += R"(, {"id": "lock)" + n + R"(", "name": "Lock)" + n + R"("}, {"id": "bg)" + n +
                 R"(", "name": "Background)" + n + R"(", "active": false})";
    }
    manager += "}]}";
    Build("[" + manager + objects + "]", "Main Menu");
    Step(1);
  }
  // Gives the highest open level and checks on the way that the open levels form one unbroken run
  // from level 1.
  int UnlockedUpTo() {
    int last = 1;
    for (int level = 2; level <= 9; ++level) {
      const std::string n = std::to_string(level);
      const bool open = !Shown("Lock" + n) && Shown("Background" + n);
      const bool closed = Shown("Lock" + n) && !Shown("Background" + n);
      // Lock and background must be opposites; both shown or both hidden fits neither state and
      // fails here.
      EXPECT_TRUE(open || closed) << "level " << level;
      if (open) {
        // If levels 2 and 3 were open, 4 locked and 5 open, `last` would be 3 when level 5 comes
        // up, not 4, and the check would fail.
        EXPECT_EQ(last, level - 1) << "an open level after a locked one";
        last = level;
      }
    }
    return last;
  }
};

TEST_F(StarManagerTest, LocksLiftUpToTheStoredLevelReached) {
  struct Case {
    std::optional<int> stored;
    int unlockedUpTo;
  };
  // Values below 2 leave just level 1 open, and 12 opens no more than the nine levels there are.
  const Case cases[] = {
      {std::nullopt, 1}, {1, 1}, {0, 1}, {-4, 1}, {2, 2}, {4, 4}, {8, 8}, {9, 9}, {12, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "nothing stored");
    StartMap(c.stored);
    EXPECT_EQ(UnlockedUpTo(), c.unlockedUpTo);
  }
}

TEST_F(StarManagerTest, EachLevelsStarsFollowItsOwnTally) {
  // Time is held before the map opens, so the 1 read afterwards shows that opening it lets time
  // run again.
  runtime.SetTimeScale(0.0f);
  StartMap(9, {10, 7, 3, 0, 11, 6, 1, 9, 5});
  EXPECT_EQ(runtime.timeScale(), 1.0f);
  // Each row follows the tally in the same place: 7 gives two stars, 3 gives one, and the 0 of
  // level 4 and the 11 of level 5 leave all covers shown.
  const Shows expected[] = {{false, false, false}, {false, false, true}, {false, true, true},
                            {true, true, true},    {true, true, true},   {false, false, true},
                            {false, true, true},   {false, false, true}, {false, true, true}};
  for (int level = 1; level <= 9; ++level)
    EXPECT_EQ(Showing("L" + std::to_string(level) + "S"), expected[level - 1]) << level;
}

TEST_F(StarManagerTest, AMapWithNothingWiredStartsQuietly) {
  // The saved values call for eight unlocks and three stars, so the missing references are really
  // met and not skipped for want of work.
  SavedKeys::levelReached.Write(prefs(), 9);
  SavedKeys::Coin(1).Write(prefs(), 10);
  Build(R"([{"name": "Map", "components": [{"type": "StarManager"}]}])", "Main Menu");
  Step(2);
  EXPECT_TRUE(NoErrors());
}

// The separate win scenes ---------------------------------------------------------------------

class StarAllignerTest : public StarsTest {
 protected:
  // The label starts with the text "scene", which marks it as untouched if it is still there after
  // the step.
  void StartWinScene(const std::string& name) {
    std::string aligner = R"({"name": "Aligner", "components": [{"type": "StarAlligner",
        "score": {"ref": "score"})";
    std::string objects;
    for (int level = 1; level <= 4; ++level) {
      const std::string n = std::to_string(level);
      aligner += R"(, "Level)" + n + R"(Stars": )" + GroupRefs("L" + n + "S");
      objects += ", " + Group("L" + n + "S");
    }
    aligner += "}]}";
    Build("[" + aligner +
              R"(, {"id": "score", "name": "Score", "components": [{"type": "Text",
                 "text": "scene"}]})" +
              objects + "]",
          name);
    Step(1);
  }
};

TEST_F(StarAllignerTest, TheSceneNamePicksTheLevelItsTallyAndItsStars) {
  struct Case {
    const char* scene;
    int level;  // 0: none
    const char* score;
  };
  // The number in the scene name is one less than the level: "WinScene 2" stands for level 3.
  // Level 2 has no saved tally, so its label is set to "0", while scenes that match no level keep
  // their text.
  const Case cases[] = {{"WinScene", 1, "10"},      {"WinScene 1", 2, "0"},
                        {"WinScene 2", 3, "7"},     {"WinScene 3", 4, "3"},
                        {"WinScene 4", 0, "scene"}, {"Level1", 0, "scene"},
                        {"LoseScene", 0, "scene"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    prefs().DeleteAll();
    SavedKeys::Coin(1).Write(prefs(), 10);
    SavedKeys::Coin(3).Write(prefs(), 7);
    SavedKeys::Coin(4).Write(prefs(), 3);
    SavedKeys::Coin(5).Write(prefs(), 10);  // no win scene of its own
    StartWinScene(c.scene);
    EXPECT_EQ(Get<engine::Text>("Score").text, c.score);
    // In level order for the tallies 10, none, 7 and 3. Every group but the chosen level's must
    // keep its covers, which catches stars set on the wrong level.
    const Shows covers[] = {
        {false, false, false}, {true, true, true}, {false, false, true}, {false, true, true}};
    for (int level = 1; level <= 4; ++level) {
      const Shows want = level == c.level ? covers[level - 1] : Shows{true, true, true};
      EXPECT_EQ(Showing("L" + std::to_string(level) + "S"), want) << "level " << level;
    }
  }
}

TEST_F(StarAllignerTest, AWinSceneWithoutItsLabelStillSetsTheStars) {
  SavedKeys::Coin(2).Write(prefs(), 6);
  // "WinScene 1" means level 2, so that group alone is wired, with no score label. Its tally of 6
  // earns two stars.
  Build("[" + std::string(R"({"name": "Aligner", "components": [{"type": "StarAlligner",
        "Level2Stars": )") +
            GroupRefs("S") + "}]}, " + Group("S") + "]",
        "WinScene 1");
  Step(1);
  EXPECT_EQ(Showing("S"), (Shows{false, false, true}));
  EXPECT_TRUE(NoErrors());
}

}  // namespace
}  // namespace game
