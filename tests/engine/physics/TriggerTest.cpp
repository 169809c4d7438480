// Trigger volumes: entries and exits of movers, reported at the physics step.
#include <algorithm>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::phystest {
namespace {

using Lines = std::vector<std::string>;

Lines TakeJournal() {
  Lines taken = std::move(Journal());
  Journal().clear();
  return taken;
}

Lines Sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

class TriggerTest : public PhysicsTest {
 protected:
  /// One game frame of a runner: its move during the frame, then the next frame begins.
  void RunStep(CharacterController& c, float dz) {
    c.Move(glm::vec3(0, 0, dz));
    runtime.Frame(kDt);
  }
};

TEST_F(TriggerTest, EntryOnceOnBothObjectsTriggerFirstThenExitAndAgainAfterLeaving) {
  Ground(10);
  Trigger("Coin", glm::vec3(0, 0.5f, 2), 0.3f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 1));
  runtime.Frame(kDt);
  runner.Move(glm::vec3(0, 0, 0.5f));  // now overlapping
  EXPECT_TRUE(Journal().empty()) << "reported at the next physics step, not during the move";
  runtime.Frame(kDt);
  EXPECT_EQ(TakeJournal(), (Lines{"Coin enter Runner", "Runner enter Coin"}));
  for (int i = 0; i < 4; ++i) RunStep(runner, 0.1f);  // still inside
  EXPECT_TRUE(TakeJournal().empty());
  RunStep(runner, 2.0f);
  EXPECT_EQ(TakeJournal(), (Lines{"Coin exit Runner", "Runner exit Coin"}));
  RunStep(runner, -2.0f);
  EXPECT_EQ(TakeJournal(), (Lines{"Coin enter Runner", "Runner enter Coin"}));
}

TEST_F(TriggerTest, HiddenOrRemovedObjectsNeitherTriggerNorAreTriggered) {
  Ground(20);
  SphereCollider& hidden = Trigger("Hidden", glm::vec3(0, 0.5f, 3), 0.3f);
  SphereCollider& removed = Trigger("Removed", glm::vec3(0, 0.5f, 6), 0.3f);
  hidden.object().SetActive(false);
  runtime.Destroy(removed.object());
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 0));
  for (int i = 0; i < 40; ++i) RunStep(runner, 0.25f);
  EXPECT_TRUE(TakeJournal().empty());

  hidden.object().SetActive(true);  // shown again: takes part again
  for (int i = 0; i < 40; ++i) RunStep(runner, -0.25f);
  EXPECT_EQ(TakeJournal(), (Lines{"Hidden enter Runner", "Runner enter Hidden",
                                  "Hidden exit Runner", "Runner exit Hidden"}));

  // A hidden mover leaves its overlaps without reports, and finds them again when shown.
  runner.transform().SetPosition(glm::vec3(0, 0.5f, 3));
  runtime.Frame(kDt);
  TakeJournal();
  runner.object().SetActive(false);
  Frames(2);
  EXPECT_TRUE(TakeJournal().empty());
  runner.object().SetActive(true);
  runtime.Frame(kDt);
  EXPECT_EQ(TakeJournal(), (Lines{"Hidden enter Runner", "Runner enter Hidden"}));
}

TEST_F(TriggerTest, SeveralTriggersEnteredInOneFrameEachFireOnce) {
  Ground(20);
  Trigger("CoinA", glm::vec3(0, 0.5f, 2.0f), 0.3f);
  Trigger("CoinB", glm::vec3(0, 0.5f, 2.3f), 0.3f);
  Trigger("Passed", glm::vec3(0, 0.5f, 10.0f), 0.3f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 1.0f));
  runtime.Frame(kDt);
  RunStep(runner, 0.8f);
  EXPECT_EQ(Sorted(TakeJournal()), (Lines{"CoinA enter Runner", "CoinB enter Runner",
                                          "Runner enter CoinA", "Runner enter CoinB"}));
  RunStep(runner, 0.1f);
  EXPECT_TRUE(TakeJournal().empty());

  // A move that passes right through a trigger within one frame still enters it.
  runner.transform().SetPosition(glm::vec3(0, 0.5f, 8.0f));
  runtime.Frame(kDt);
  TakeJournal();
  RunStep(runner, 4.0f);
  EXPECT_EQ(TakeJournal(), (Lines{"Passed enter Runner", "Runner enter Passed"}));
  runtime.Frame(kDt);
  EXPECT_EQ(TakeJournal(), (Lines{"Passed exit Runner", "Runner exit Passed"}));
}

TEST_F(TriggerTest, RestingCollidersNeverReportToEachOther) {
  Box("Floor", glm::vec3(0, -0.5f, 0), glm::vec3(10, 1, 10));
  Place<BoxCollider>("Zone", glm::vec3(0, 0, 0), [](BoxCollider& b) { b.isTrigger = true; });
  Frames(5);
  EXPECT_TRUE(Journal().empty());
}

TEST_F(TriggerTest, AMovedColliderEntersATrigger) {
  Place<BoxCollider>("Zone", glm::vec3(0, 0, 5), [](BoxCollider& b) { b.isTrigger = true; });
  SphereCollider& ball = Place<SphereCollider>("Ball", glm::vec3(0, 0, 0));
  Frames(2);
  ball.transform().SetPosition(glm::vec3(0, 0, 4.8f));
  runtime.Frame(kDt);
  EXPECT_EQ(TakeJournal(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(TriggerTest, OverlapsBegunWhileTimeIsHeldReportWhenItResumes) {
  Trigger("Coin", glm::vec3(0, 0.5f, 5), 0.3f);
  CharacterController& runner = Controller("Runner", glm::vec3(0, 0.5f, 0));
  runtime.Frame(kDt);
  runtime.SetTimeScale(0.0f);
  runner.transform().SetPosition(glm::vec3(0, 0.5f, 5));
  Frames(3);
  EXPECT_TRUE(Journal().empty());
  runtime.SetTimeScale(1.0f);
  runtime.Frame(kDt);
  EXPECT_EQ(TakeJournal(), (Lines{"Coin enter Runner", "Runner enter Coin"}));
}

// A runner's body: a controller and a trigger capsule on one object. With nothing but the
// body near, its own colliders are all a look finds; the pairs it had must still end there.
TEST_F(TriggerTest, ABodyOfTwoVolumesLeavesItsPairsWhereNothingElseIsNear) {
  Trigger("Coin", glm::vec3(0, 0.5f, 5), 0.3f);
  CharacterController& runner = ControllerWithFeeler("Runner", glm::vec3(0, 0.5f, 0));
  Frames(2);
  EXPECT_TRUE(TakeJournal().empty()) << "parts of one body never report to each other";
  const Lines both{"Coin enter Runner", "Coin enter Runner", "Runner enter Coin",
                   "Runner enter Coin"};
  const Lines bothLeft{"Coin exit Runner", "Coin exit Runner", "Runner exit Coin",
                       "Runner exit Coin"};
  for (int round = 0; round < 2; ++round) {
    runner.transform().SetPosition(glm::vec3(0, 0.5f, 5));
    runtime.Frame(kDt);
    EXPECT_EQ(Sorted(TakeJournal()), both) << round;
    runner.transform().SetPosition(glm::vec3(0, 0.5f, 5.1f));  // still inside
    runtime.Frame(kDt);
    EXPECT_TRUE(TakeJournal().empty()) << round;
    runner.transform().SetPosition(glm::vec3(0, 0.5f, 100));  // alone out there
    runtime.Frame(kDt);
    EXPECT_EQ(Sorted(TakeJournal()), bothLeft) << round;
    runner.transform().SetPosition(glm::vec3(0, 0.5f, 110));
    Frames(2);
    EXPECT_TRUE(TakeJournal().empty()) << round;
  }
}

// The step may settle a runner's looks from the answer its move's query gave; whatever joins
// or moves after that query must still be seen.
TEST_F(TriggerTest, WhatJoinsOrMovesNearARunnerAfterItsMoveIsSeenAtTheStep) {
  struct Case {
    const char* what;
    bool joins;    // the coin joins after the move (else it is moved there from afar)
    int farMoves;  // other colliders moved elsewhere before it, in the same frame
  };
  const Case cases[] = {{"joins", true, 0}, {"moved in", false, 0}, {"moved in among", false, 6}};
  float x = 0.0f;
  for (const Case& k : cases) {
    x += 50.0f;
    const std::string name = std::string("Runner ") + k.what;
    CharacterController& runner = ControllerWithFeeler(name, glm::vec3(x, 0.5f, 0));
    std::vector<BoxCollider*> far;
    for (int i = 0; i < k.farMoves; ++i)
      far.push_back(
          &Box("Far" + std::to_string(i), glm::vec3(x, 0.5f, 200.0f + 5 * i), glm::vec3(1)));
    SphereCollider* coin = k.joins ? nullptr : &Trigger("Coin", glm::vec3(x, 0.5f, 100), 0.3f);
    for (int i = 0; i < 3; ++i) RunStep(runner, 0.05f);  // alone, moving
    TakeJournal();
    runner.Move(glm::vec3(0, 0, 0.05f));
    for (BoxCollider* b : far)
      b->transform().SetPosition(b->transform().position() + glm::vec3(1, 0, 0));
    const glm::vec3 near = runner.transform().position() + glm::vec3(0, 0, 0.2f);
    if (k.joins)
      coin = &Trigger("Coin", near, 0.3f);
    else
      coin->transform().SetPosition(near);
    runtime.Frame(kDt);
    const Lines both{"Coin enter " + name, "Coin enter " + name, name + " enter Coin",
                     name + " enter Coin"};
    EXPECT_EQ(Sorted(TakeJournal()), Sorted(both)) << k.what;
    runtime.Destroy(coin->object());
    for (BoxCollider* b : far) runtime.Destroy(b->object());
    runner.transform().SetPosition(glm::vec3(x, 0.5f, -100));
    Frames(2);
    TakeJournal();
  }
}

// A runner that moves itself (its move's query is at hand for the step) and one placed along
// the same path afterwards (the step asks afresh) pass alike coins: they must see the same
// entries and exits in the same frames, two coins at once included.
TEST_F(TriggerTest, ARunnerMovedByItsControllerReportsAsOnePlacedAlongTheSamePath) {
  const float lanes[] = {0.0f, 40.0f};
  for (float x : lanes) {
    Trigger("Coin1", glm::vec3(x, 0.5f, 1.0f), 0.3f);
    Trigger("Coin2", glm::vec3(x + 0.4f, 0.6f, 2.0f), 0.3f);
    Trigger("Coin3", glm::vec3(x - 0.4f, 0.4f, 2.0f), 0.3f);
    Trigger("Coin4", glm::vec3(x, 0.5f, 3.5f), 0.3f);
  }
  constexpr int kFrames = 100;
  CharacterController& moved = ControllerWithFeeler("Runner", glm::vec3(0, 0.5f, 0));
  Frames(2);
  TakeJournal();
  std::vector<glm::vec3> path;
  std::vector<Lines> seen;
  for (int frame = 0; frame < kFrames; ++frame) {
    moved.Move(glm::vec3(0, 0, 0.05f));
    path.push_back(moved.transform().position());
    runtime.Frame(kDt);
    seen.push_back(Sorted(TakeJournal()));
  }
  runtime.Destroy(moved.object());
  CharacterController& placed = ControllerWithFeeler("Runner", glm::vec3(40.0f, 0.5f, 0));
  Frames(2);
  TakeJournal();
  int reported = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    placed.transform().SetPosition(path[size_t(frame)] + glm::vec3(40.0f, 0, 0));
    runtime.Frame(kDt);
    EXPECT_EQ(Sorted(TakeJournal()), seen[size_t(frame)]) << frame;
    reported += int(seen[size_t(frame)].size());
  }
  // Four coins, each entered and left by both volumes, reported on both sides.
  EXPECT_EQ(reported, 4 * 2 * 2 * 2);
}

}  // namespace
}  // namespace engine::phystest
