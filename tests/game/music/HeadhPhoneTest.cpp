/*
 * Checks that a hint object is shown on the first start and hidden on later ones, with a saved
 * number carrying the memory from scene to scene. Rebuilding the scene stands for a new visit,
 * since prefs outlive it within a test.
 */
#include "game/music/HeadhPhone.h"

#include "engine/prefs/Preferences.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class HeadhPhoneTest : public GameTest {
 protected:
  HeadhPhoneTest() : GameTest(KitConfig()) {}
  void BuildHint(bool hintShown) {
    Build(std::string(R"([
      {"id": "hint", "name": "hint", "active": )") +
          (hintShown ? "true" : "false") + R"(},
      {"name": "holder", "components": [{"type": "HeadhPhone", "headPhone": {"ref": "hint"}}]}
    ])");
  }
};

TEST_F(HeadhPhoneTest, FirstStartShowsTheHintAndRemembersIt) {
  // The hint starts in the opposite state to the one expected, so the component must have set it.
  BuildHint(false);
  Step();
  EXPECT_TRUE(Obj("hint").activeSelf());
  EXPECT_EQ(Get<HeadhPhone>("holder").value, 1);
  // The fallback of -1 differs from the expected 1, so a missing key cannot pass.
  EXPECT_EQ(runtime.prefs().GetInt("HeadPhone", -1), 1);
}

TEST_F(HeadhPhoneTest, LaterStartsHideIt) {
  BuildHint(false);
  Step();
  BuildHint(true);  // the next visit of the scene
  Step();
  EXPECT_FALSE(Obj("hint").activeSelf());
  EXPECT_EQ(Get<HeadhPhone>("holder").value, 1);
}

TEST_F(HeadhPhoneTest, AnyStoredValueButZeroHidesIt) {
  // Any value but 0 counts as seen, and it is kept as it is, not rewritten to 1.
  runtime.prefs().SetInt("HeadPhone", 7);
  BuildHint(true);
  Step();
  EXPECT_FALSE(Obj("hint").activeSelf());
  EXPECT_EQ(runtime.prefs().GetInt("HeadPhone", 0), 7);
}

TEST_F(HeadhPhoneTest, WithoutAHintObjectTheFirstStartIsStillRecorded) {
  Build(R"([{"name": "holder", "components": [{"type": "HeadhPhone"}]}])");
  Step();
  EXPECT_EQ(Get<HeadhPhone>("holder").value, 1);
  EXPECT_EQ(runtime.prefs().GetInt("HeadPhone", -1), 1);
  EXPECT_TRUE(NoErrors());
}

}  // namespace
}  // namespace game
