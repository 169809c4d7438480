// The set-piece prefabs placed as a level places them, passed by a walker at the runner's
// default speed.
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "game/music/NoteController.h"
#include "game/runner/HurdleController.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

constexpr float kRunSpeed = 5.0f;

// Holds the set pieces in one scene, 20 units apart along z, so a test walks as far as the piece
// it is about. The hurdle, the beam and the notes get the walker through a `player` override.
class SetPiecePrefabsTest : public GameTest {
 protected:
  void SetUp() override {
    // The note template waits at y = -20 and z = 5000, far from where the tests walk, and
    // ScaleArranger takes its copies from it.
    Build(R"([
      {"id": "hero", "name": "herolevel1", "tag": "Player", "position": [0, 0.5, 0],
       "components": [{"type": "BoxCollider", "size": [0.6, 1, 0.6]}]},
      {"prefab": "RisingHurdle", "name": "Hurdle", "position": [-1, 0, 20],
       "override": {"HurdleController": {"player": {"ref": "hero"}}}},
      {"prefab": "RisingLog", "name": "Beam", "position": [0, 0, 40],
       "override": {"LogAppear": {"player": {"ref": "hero"}}}},
      {"prefab": "FallingLog", "id": "drop", "position": [0, 0, 60]},
      {"prefab": "FishPair", "id": "fish", "position": [0, 0, 80]},
      {"prefab": "PopUpCrate", "id": "crate", "position": [1, 0, 100]},
      {"prefab": "NoteTemplate", "id": "filler", "name": "Filler", "position": [0, -20, 5000],
       "override": {"NoteController": {"player": {"ref": "hero"}}}},
      {"name": "Notes", "components": [{"type": "ScaleArranger",
         "notes": [{"ref": "n1"}, {"ref": "n2"}], "noteTemplate": {"ref": "filler"}}],
       "children": [
         {"prefab": "NoteBar", "id": "n1", "name": "LongNote", "position": [0.3, 2, 120],
          "scale": [1, 1, 10], "override": {"NoteController": {"player": {"ref": "hero"}}}},
         {"prefab": "NoteBar", "id": "n2", "name": "ShortNote", "position": [-0.4, 2, 140],
          "scale": [1, 1, 4], "override": {"NoteController": {"player": {"ref": "hero"}}}}]}
    ])");
    // Lets the pieces start and the notes be arranged before a test looks at them.
    Step();
  }
  /// Walks the runner forward along the middle lane to `z` at the run speed.
  void WalkTo(float z) {
    // Starts from the walker's present place, so calls in one test carry on from each other. The
    // std::min makes the last step land exactly on `z`, which also ends the loop. A frame runs
    // after each move, so the pieces see the walker pass at running pace instead of jumping ahead.
    for (float at = Pos("herolevel1").z; at < z;) {
      at = std::min(z, at + kRunSpeed * test::kDt);
      Place("herolevel1", {0.0f, 0.5f, at});
      Step();
    }
  }
};

TEST_F(SetPiecePrefabsTest, RisersComeUpBeforeTheRunnerGetsThere) {
  // Sunk out of sight at first.
  EXPECT_LT(Get<engine::BoxCollider>("Hurdle").bounds().max.y, 0.0f);
  EXPECT_LT(Get<engine::BoxCollider>("Log").bounds().max.y, 0.0f);
  // The hurdle at z = 20 is now 6 ahead, within the 8 units at which it rises; the walk to 34 does
  // the same for the beam at 40.
  WalkTo(14.0f);
  EXPECT_FLOAT_EQ(Pos("Hurdle").y, 0.5f);
  EXPECT_EQ(Obj("Hurdle").tag(), "Hurdle");
  EXPECT_NEAR(Get<engine::BoxCollider>("Hurdle").bounds().min.y, 0.0f, 1e-4f);  // on the ground
  WalkTo(34.0f);
  EXPECT_FLOAT_EQ(Pos("Beam").y, 1.5f);
  // The beam hangs where a standing runner (up to 1.2) hits it and a sliding one (0.4) does not.
  EXPECT_NEAR(Pos("Log").y, 0.8f, 1e-4f);
  // Well past both pieces, to show that they stay up once the walker has left their reach.
  WalkTo(200.0f);
  EXPECT_FLOAT_EQ(Pos("Hurdle").y, 0.5f);
  EXPECT_FLOAT_EQ(Pos("Beam").y, 1.5f);
}

TEST_F(SetPiecePrefabsTest, TheLogLandsWithItsSmokeBeforeTheRunnerReachesIt) {
  // The log stands at z = 60: there is no smoke 7 units before it, but there is 2.5 units before
  // it, and one unit before it the log has to be lying on the ground.
  WalkTo(53.0f);
  EXPECT_FALSE(Obj("Smoke").activeInHierarchy());
  WalkTo(57.5f);
  EXPECT_TRUE(Obj("Smoke").activeInHierarchy());
  WalkTo(59.0f);
  // The landing height and the tag belong to the prefab's first child, not to its root.
  const engine::Object& fallen = *Obj("FallingLog").children()[0];
  EXPECT_NEAR(fallen.transform().position().y, 0.22f, 1e-3f);
  EXPECT_EQ(fallen.tag(), "Hurdle");
}

TEST_F(SetPiecePrefabsTest, TheFishLeapAsTheRunnerComesAndThePopUpCrateAppears) {
  // The fish are at z = 80, so they still swim with the walker 9 units away and have begun their
  // leap at 7.
  WalkTo(71.0f);
  EXPECT_EQ(Get<engine::Animator>("FishRight").currentStateName(), "Swim");
  WalkTo(73.0f);
  EXPECT_EQ(Get<engine::Animator>("FishRight").currentStateName(), "LeapRight");
  EXPECT_EQ(Get<engine::Animator>("FishLeft").currentStateName(), "LeapLeft");
  WalkTo(95.0f);
  EXPECT_FLOAT_EQ(Obj("Crate").transform().localScale().x, 1.0f);
  EXPECT_EQ(Obj("Crate").children()[0]->tag(), "Obstacle");
}

TEST_F(SetPiecePrefabsTest, NoteBarsSnapSplitAndSettle) {
  // The snap is not to the nearest lane: 0.3 goes up to 1, and -0.4 goes up to 0.
  EXPECT_FLOAT_EQ(Pos("LongNote").x, 1.0f);
  EXPECT_FLOAT_EQ(Pos("ShortNote").x, 0.0f);
  EXPECT_FLOAT_EQ(Obj("LongNote").transform().localScale().z, 5.0f);
  engine::Object* copy = nullptr;
  // The copy keeps the template's name, so it is looked for under Notes, where the template itself
  // is not.
  for (const auto& child : Obj("Notes").children())
    if (child->name() == "Filler") copy = child.get();
  ASSERT_NE(copy, nullptr);
  // The original centre of 120 plus a quarter of the original z scale of 10.
  EXPECT_FLOAT_EQ(copy->transform().position().z, 122.5f);
  WalkTo(150.0f);
  EXPECT_FLOAT_EQ(Pos("LongNote").y, 0.5f);
  EXPECT_FLOAT_EQ(Pos("ShortNote").y, 0.5f);
  EXPECT_EQ(copy->transform().position(), glm::vec3(1.0f, 0.5f, 122.5f));
  EXPECT_FLOAT_EQ(Pos("Filler").y, -20.0f);  // the template itself stays out of sight
}

}  // namespace
}  // namespace game
