// Pairs of a mover and trigger volumes in a long row: each entered and left once, in any
// order of leaving, and a volume that leaves physics while overlapped ends its pair quietly.
#include <algorithm>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::phystest {
namespace {

using Lines = std::vector<std::string>;

// The move leaves the journal valid but in an unspecified state, so it is cleared explicitly.
// Without that, lines already taken could turn up again in the next take.
Lines TakeJournal() {
  Lines taken = std::move(Journal());
  Journal().clear();
  return taken;
}

// Compares whole lines, so "Runner enter Coin1" does not also count "Runner enter Coin10".
int Count(const Lines& lines, const std::string& line) {
  return int(std::count(lines.begin(), lines.end(), line));
}

class TriggerPairTest : public PhysicsTest {
 protected:
  // The order matters: entries and exits are reported by the physics step inside Frame, so the
  // move has to come first to be seen in the same call.
  void RunStep(CharacterController& c, float dz) {
    c.Move(glm::vec3(0, 0, dz));
    runtime.Frame(kDt);
  }
};

TEST_F(TriggerPairTest, EveryVolumeOfALongRowIsEnteredAndLeftOnce) {
  Ground(40);
  // Coins stand at z = -1, -3, down to -59. At 2 apart with radius 0.3, the runner is never in two
  // of them at once.
  for (int i = 0; i < 30; ++i)
    Trigger("Coin" + std::to_string(i), glm::vec3(0, 0.5f, -i * 2.0f - 1), 0.3f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 0));
  Lines all;
  // 140 steps of 0.5 end at z = -70, well past the last coin at -59, so its exit falls inside the
  // loop too.
  for (int i = 0; i < 140; ++i) {
    RunStep(runner, -0.5f);
    for (auto& line : TakeJournal()) all.push_back(line);
  }
  for (int i = 0; i < 30; ++i) {
    const std::string coin = "Coin" + std::to_string(i);
    EXPECT_EQ(Count(all, "Runner enter " + coin), 1) << coin;
    EXPECT_EQ(Count(all, "Runner exit " + coin), 1) << coin;
    EXPECT_EQ(Count(all, coin + " enter Runner"), 1) << coin;
  }
}

TEST_F(TriggerPairTest, OverlappingVolumesLeftInAnyOrderEachReportTheirOwnExit) {
  Ground(10);
  // Both volumes share a centre, so only the radius decides who is left first. One unit away the
  // runner has cleared the 0.3 sphere but not the 1.5 one; at three units it has cleared both.
  Trigger("Small", glm::vec3(0, 0.5f, 2), 0.3f);
  Trigger("Large", glm::vec3(0, 0.5f, 2), 1.5f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 2));
  runtime.Frame(kDt);
  Lines entered = TakeJournal();
  EXPECT_EQ(Count(entered, "Runner enter Small"), 1);
  EXPECT_EQ(Count(entered, "Runner enter Large"), 1);
  RunStep(runner, 1.0f);  // out of the small one only
  EXPECT_EQ(TakeJournal(), (Lines{"Small exit Runner", "Runner exit Small"}));
  RunStep(runner, 2.0f);
  EXPECT_EQ(TakeJournal(), (Lines{"Large exit Runner", "Runner exit Large"}));
}

TEST_F(TriggerPairTest, AVolumeLeavingPhysicsWhileOverlappedEndsItsPairWithoutAReport) {
  Ground(10);
  SphereCollider& coin = Trigger("Coin", glm::vec3(0, 0.5f, 2), 0.5f);
  Trigger("Other", glm::vec3(0, 0.5f, 2.5f), 0.5f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 2));
  runtime.Frame(kDt);
  TakeJournal();
  coin.object().SetActive(false);
  // The runner stays inside Other all along, so an empty journal also shows that dropping Coin's
  // pair neither ends nor restarts its neighbour's.
  RunStep(runner, 0.05f);
  EXPECT_TRUE(TakeJournal().empty());
  coin.object().SetActive(true);  // back, still overlapping: a fresh entry
  RunStep(runner, 0.05f);
  EXPECT_EQ(TakeJournal(), (Lines{"Coin enter Runner", "Runner enter Coin"}));
  RunStep(runner, 4.0f);
  // Both pairs end in this one step, so the exits are counted singly and their order is left open.
  const Lines left = TakeJournal();
  EXPECT_EQ(Count(left, "Runner exit Coin"), 1);
  EXPECT_EQ(Count(left, "Runner exit Other"), 1);
}

TEST_F(TriggerPairTest, ALayerChangedAfterJoiningDecidesWhatBlocksTheController) {
  Ground(10);
  BoxCollider& wall = Box("Wall", glm::vec3(0, 0.5f, 2), glm::vec3(3, 1, 0.2f));
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 0));
  // The wall is still on its first layer here; masking the other layer changes nothing until the
  // wall is moved onto it.
  runner.collisionMask &= ~Physics::LayerBit("Ghosts");
  runner.Move(glm::vec3(0, 0, 0.5f));
  wall.object().SetLayer("Ghosts");
  // No frame runs between the layer change and this move, so the new layer must count at once. The
  // wall spans z 1.9 to 2.1 and the runner goes from 0.5 to 3.5.
  runner.Move(glm::vec3(0, 0, 3.0f));
  EXPECT_GT(runner.transform().position().z, 3.0f) << "passes through: its layer is masked";
  wall.object().SetLayer("Default");
  // Unblocked, this would end at z = 0.5. Stopped by the wall's far face at 2.1, the runner stays
  // beyond 2.
  runner.Move(glm::vec3(0, 0, -3.0f));
  EXPECT_GT(runner.transform().position().z, 2.0f) << "blocked again on the way back";
}

TEST_F(TriggerPairTest, VolumesCrossedWithinOneFrameAreEnteredAndGrazedOnesAreNot) {
  struct Case {
    const char* what;
    glm::vec3 center;
    glm::vec3 size;  // a box trigger
    float move;      // along z, in one frame
    bool entered;
  };
  // The expected results put the runner's radius at 0.3. The gate's near face is at z = 1.95: a
  // move of 1.66 reaches 1.96, one of 1.5 only 1.8. Sideways, a box centred at 0.449 begins at x =
  // 0.299 and is touched, one at 0.4501 begins at 0.3001 and is not.
  const Case cases[] = {
      {"thin gate crossed at speed", {0, 0.5f, 2}, {3, 1, 0.1f}, 4.0f, true},
      {"gate just reached", {0, 0.5f, 2}, {3, 1, 0.1f}, 1.66f, true},
      {"gate not reached", {0, 0.5f, 2}, {3, 1, 0.1f}, 1.5f, false},
      {"beside the path", {1.0f, 0.5f, 2}, {0.3f, 1, 0.3f}, 4.0f, false},
      {"beside at a hair", {0.4501f, 0.5f, 2}, {0.3f, 1, 0.3f}, 4.0f, false},
      {"just overlapping the path", {0.449f, 0.5f, 2}, {0.3f, 1, 0.3f}, 4.0f, true},
      {"slab under the feet, grazed all along", {0, -0.05f, 2}, {3, 0.1f, 6}, 4.0f, false},
  };
  // Each case on its own stretch of floor, far from the others.
  std::vector<CharacterController*> runners;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const glm::vec3 at(0, 0, 100.0f * i);
    Box("Floor" + std::to_string(i), at + glm::vec3(0, -0.5f, 3), glm::vec3(3, 1, 12));
    Place<BoxCollider>("Gate" + std::to_string(i), at + cases[i].center, [&](BoxCollider& b) {
      b.size = cases[i].size;
      b.isTrigger = true;
    });
    runners.push_back(&Controller("Runner" + std::to_string(i), at + glm::vec3(0, 0.5001f, 0)));
  }
  // Settles the starting positions and drops whatever they reported, so the counts below come from
  // the moves alone.
  runtime.Frame(kDt);
  TakeJournal();
  for (size_t i = 0; i < runners.size(); ++i) runners[i]->Move(glm::vec3(0, 0, cases[i].move));
  runtime.Frame(kDt);
  // A tiny second move and another step, with the journal taken only after both: an entry reported
  // twice would count as 2 and fail.
  for (CharacterController* r : runners) r->Move(glm::vec3(0, 0, 0.0001f));
  runtime.Frame(kDt);
  const Lines lines = TakeJournal();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(Count(lines, "Runner" + n + " enter Gate" + n), cases[i].entered ? 1 : 0)
        << cases[i].what;
  }
}

/// Moves its controller once more from inside a contact report (a bounce).
class Bouncer : public Component {
  KESTREL_COMPONENT(Bouncer)
 public:
  int heard = 0;
  void OnControllerHit(const ControllerHit& hit) override {
    // The count rises before the nested move, so contacts reported during that move find it past 1
    // and do not bounce again. Raised afterwards, it would let each nested report start another
    // move.
    if (++heard == 1) hit.controller->Move(glm::vec3(0, 0, -0.5f));
  }
};

TEST_F(TriggerPairTest, AMoveMadeFromAContactReportLeavesTheOuterMoveWhole) {
  Ground(10);
  Box("Wall", glm::vec3(0, 0.5f, 2), glm::vec3(3, 1, 0.2f));
  Box("Post", glm::vec3(0.6f, 0.5f, 1.0f), glm::vec3(0.2f, 1, 0.2f));
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5001f, 0));
  auto* bouncer = runner.object().AddComponent<Bouncer>();
  runner.Move(glm::vec3(0.5f, -0.01f, 3.0f));  // floor, post and wall in one move
  EXPECT_GE(bouncer->heard, 3) << "every collider of the outer move is reported";
  // The wall's near face is at z = 1.9, so the runner's centre must still be on the near side of
  // it.
  EXPECT_LT(runner.transform().position().z, 1.9f);
  // Starting from 1, the next report makes it 2 and skips the bounce; reaching 2 below therefore
  // takes just one contact.
  bouncer->heard = 1;  // no more bounces
  runner.Move(glm::vec3(0, -0.01f, 0.2f));
  EXPECT_GE(bouncer->heard, 2);
}

}  // namespace
}  // namespace engine::phystest
