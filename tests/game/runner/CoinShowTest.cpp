/*
 * Sums the nine stored coin tallies into one total and writes it to a text label. This happens
 * once at start, so a test has to store its tallies before BuildShow, which builds the scene and
 * steps the first frame. Tallies that are not stored count as zero.
 */
#include "game/runner/CoinShow.h"

#include <limits>

#include "engine/prefs/Preferences.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class CoinShowTest : public GameTest {
 protected:
  CoinShowTest() : GameTest(KitConfig()) {}
  void BuildShow() {
    // The label starts as "?", so a shown "0" proves that the total was written.
    Build(R"([
      {"id": "label", "name": "label", "components": [{"type": "Text", "text": "?"}]},
      {"name": "total", "components": [{"type": "CoinShow", "coinText": {"ref": "label"}}]}
    ])");
    Step();
  }
  std::string Label() { return Get<engine::Text>("label").text; }
};

TEST_F(CoinShowTest, NoTalliesShowZero) {
  BuildShow();
  EXPECT_EQ(Label(), "0");
  EXPECT_EQ(Get<CoinShow>("total").CoinScore, 0);
}

TEST_F(CoinShowTest, AddsTheNineTalliesOnce) {
  auto& prefs = runtime.prefs();
  prefs.SetInt("Coin1", 10);
  prefs.SetInt("Coin4", 7);
  prefs.SetInt("Coin9", 3);
  BuildShow();
  auto& show = Get<CoinShow>("total");
  // 10 + 7 + 3 = 20, with the six tallies not stored adding nothing.
  EXPECT_EQ(show.CoinScore, 20);
  EXPECT_EQ(show.Coin1, 10);
  EXPECT_EQ(show.Coin4, 7);
  EXPECT_EQ(show.Coin9, 3);
  EXPECT_EQ(Label(), "20");
  prefs.SetInt("Coin2", 5);  // a later pickup does not change the shown total
  Step(3);
  EXPECT_EQ(Label(), "20");
}

TEST_F(CoinShowTest, HugeTalliesDoNotOverflowTheTotal) {
  auto& prefs = runtime.prefs();
  prefs.SetInt("Coin1", std::numeric_limits<int32_t>::max());
  prefs.SetInt("Coin2", std::numeric_limits<int32_t>::max());
  BuildShow();
  // The true sum, 4294967294, does not fit in an int32_t, so the total has to stop at the largest
  // value.
  EXPECT_EQ(Get<CoinShow>("total").CoinScore, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Label(), "2147483647");
}

TEST_F(CoinShowTest, WithoutALabelTheTotalIsStillTakenWithoutAFault) {
  runtime.prefs().SetInt("Coin2", 4);
  Build(R"([{"name": "total", "components": [{"type": "CoinShow"}]}])");
  Step();
  EXPECT_EQ(Get<CoinShow>("total").CoinScore, 4);
  EXPECT_TRUE(NoErrors());
}

}  // namespace
}  // namespace game
