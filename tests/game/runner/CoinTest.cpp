/*
 * Places coins beside the rig's runner and sends a separate collector through them. A pickup
 * raises the game controller's score, updates the score text, shows the coin's effect and removes
 * the coin. It also stores the score under a key that follows the collector's name, but only when
 * it beats the stored tally. BuildCoins starts a new run with a fresh score while the preferences
 * carry over, and it has to precede Collect, which uses the collector name it saved.
 */
#include "game/runner/Coin.h"

#include "engine/anim/Animator.h"
#include "engine/ui/RichText.h"
#include "tests/game/RunRigTest.h"

namespace game {
namespace {

using test::RigTest;

class CoinTest : public RigTest {
 protected:
  /// The rig, `coins` coins along x = 3 from z = 10 every 5 units (out of the rig runner's
  /// way), a pickup effect for each, and a passer-by `collector` that walks through them.
  void BuildCoins(int coins, const std::string& collector = "herolevel3") {
    collector_ = collector;
    std::string objects = "[";
    for (int i = 0; i < coins; ++i) {
      const std::string n = std::to_string(i);
      // Coin i stands at z = 10 + 5 * i, so coin 2 is at z = 20. Each entry ends in a comma
      // because the collector, added after the loop, closes the array.
      objects += R"({"id": "fx)" + n + R"(", "name": "fx)" + n +
                 R"(", "components": [{"type": "Animator", "controller": "CoinPickupController"}]},
        {"name": "coin)" +
                 n + R"(", "position": [3, 0.5, )" + std::to_string(10 + 5 * i) +
                 R"(], "components": [{"type": "SphereCollider", "isTrigger": true},
          {"type": "AudioSource"},
          {"type": "Coin", "player": {"ref": "rig/hero"}, "PickupEffect": {"ref": "fx)" +
                 n + R"("}, "pickup_Effect": {"ref": "fx)" + n + R"("}}]},)";
    }
    // The collector starts at z = -50, far behind the first coin, so nothing is picked up before a
    // test asks for it.
    objects += R"({"name": ")" + collector +
               R"(", "position": [3, 0.5, -50], "components": [{"type": "BoxCollider"}]}])";
    BuildRig(objects);
    Step();
  }
  void Collect(int coin) { Enter(collector_, "coin" + std::to_string(coin)); }
  int Stored(const char* key) { return runtime.prefs().GetInt(key, 0); }

  std::string collector_;
};

// The limit is strict: at 8.0 the coin stays at y = 0.5, at 7.99 it rises to 2.0. The rise is
// one-way, so moving the runner far off does not lower it again.
TEST_F(CoinTest, RisesOnlyWhenTheRunnerIsCloserThanEightUnits) {
  BuildCoins(1);
  Obj("herolevel1").transform().SetPosition({0.0f, 0.5f, 0.0f});
  Obj("coin0").transform().SetPosition({0.0f, 0.5f, 8.0f});
  Step();
  EXPECT_FLOAT_EQ(Obj("coin0").transform().position().y, 0.5f);  // exactly 8 units away
  EXPECT_FLOAT_EQ(Get<Coin>("coin0").dist, 8.0f);
  Obj("coin0").transform().SetPosition({0.0f, 0.5f, 7.99f});
  Step();
  EXPECT_FLOAT_EQ(Obj("coin0").transform().position().y, 2.0f);
  Obj("herolevel1").transform().SetPosition({0.0f, -0.25f, -40.0f});
  Step();
  EXPECT_FLOAT_EQ(Obj("coin0").transform().position().y, 2.0f);  // stays up
}

TEST_F(CoinTest, PickupCountsSavesRemovesAndPlaysTheEffect) {
  BuildCoins(1);
  EXPECT_FALSE(Obj("fx0").activeSelf());
  EXPECT_EQ(Get<Coin>("coin0").audioSource.get(), &Get<engine::AudioSource>("coin0"));
  Collect(0);
  EXPECT_EQ(gc().coinScore, 1);
  EXPECT_EQ(Get<engine::RichText>("CoinScore").text, "1");
  // The key follows the collector's name: "herolevel3" writes "Coin3" and leaves "Coin1" alone.
  EXPECT_EQ(Stored("Coin3"), 1);
  EXPECT_EQ(Stored("Coin1"), 0);
  EXPECT_TRUE(Obj("fx0").activeSelf());
  EXPECT_EQ(Get<engine::Animator>("fx0").currentStateName(), "New State");
  // This search also finds inactive objects, so null means the coin is gone and not merely hidden.
  EXPECT_EQ(runtime.FindIncludingHidden("coin0"), nullptr);
}

TEST_F(CoinTest, TalliesNeverGoDownAcrossRuns) {
  BuildCoins(7);
  for (int i = 0; i < 7; ++i) Collect(i);
  EXPECT_EQ(Stored("Coin3"), 7);

  // The score restarts at 0 but the stored 7 remains, so five pickups must leave it untouched.
  BuildCoins(9);  // the next run collects five
  for (int i = 0; i < 5; ++i) Collect(i);
  EXPECT_EQ(gc().coinScore, 5);
  EXPECT_EQ(Stored("Coin3"), 7);

  BuildCoins(9);  // and one that collects nine writes 8, then 9
  for (int i = 0; i < 8; ++i) Collect(i);
  EXPECT_EQ(Stored("Coin3"), 8);
  Collect(8);
  EXPECT_EQ(Stored("Coin3"), 9);
}

// A collecting name is "herolevel" plus one digit. The names here lack the prefix, lack the digit,
// have two digits, or differ in case.
TEST_F(CoinTest, OnlyARunnerNameCollects) {
  for (const char* name : {"passerby", "herolevel", "herolevel10", "Herolevel3"}) {
    SCOPED_TRACE(name);
    BuildCoins(1, name);
    Collect(0);
    // One more frame, so that a removal put off to the frame's end would show up too.
    Step();
    EXPECT_NE(runtime.FindIncludingHidden("coin0"), nullptr);
    EXPECT_EQ(gc().coinScore, 0);
    EXPECT_FALSE(Obj("fx0").activeSelf());
  }
}

}  // namespace
}  // namespace game
