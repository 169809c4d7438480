/*
 * Checks the help given for an unknown scene name: Nearest picks the closest known name or an
 * empty text, and Unknown builds the message from it and the scene list.
 */
#include "app/SceneChoice.h"

#include <gtest/gtest.h>

#include "engine/core/SceneList.h"

namespace app {
namespace {

TEST(SceneChoiceTest, SuggestsTheNearestNameOrNoneWhenNothingIsClose) {
  const std::vector<std::string> names{"Main Menu", "Level1",     "Level2",
                                       "Level10",   "WinScene 1", "New Scene"};
  struct Case {
    const char* asked;
    const char* nearest;
  };
  // Differences in case and spaces do not prevent a match. "Leve10" lacks one letter of "Level10"
  // but is two edits from "Level1", so the longer name wins. Short or unrelated words must give
  // nothing rather than a poor guess.
  for (const Case& c :
       {Case{"level1", "Level1"}, Case{"LEVEL2", "Level2"}, Case{"Level 1", "Level1"},
        Case{"main menu", "Main Menu"}, Case{"MainMenu", "Main Menu"},
        Case{"winscene1", "WinScene 1"}, Case{"Leve10", "Level10"}, Case{"Credits", ""},
        Case{"", ""}, Case{"x", ""}})
    EXPECT_EQ(SceneChoice::Nearest(names, c.asked), c.nearest) << c.asked;
  EXPECT_EQ(SceneChoice::Nearest({}, "Level1"), "");
}

TEST(SceneChoiceTest, TheMessageListsEveryScene) {
  engine::SceneList scenes;
  scenes.Add("Main Menu", "a.json");
  scenes.Add("Level1", "b.json");
  // The listing keeps the order in which the scenes were added.
  const std::string text = SceneChoice::Unknown(scenes, "level1");
  EXPECT_NE(text.find("no scene \"level1\""), std::string::npos) << text;
  EXPECT_NE(text.find("did you mean \"Level1\"?"), std::string::npos) << text;
  EXPECT_NE(text.find("scenes: \"Main Menu\" \"Level1\""), std::string::npos) << text;
}

}  // namespace
}  // namespace app
