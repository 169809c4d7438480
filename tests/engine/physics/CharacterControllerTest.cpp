// The character controller: standing, running, jumping, walls, ceilings and contacts.
#include <algorithm>
#include <cmath>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::phystest {
namespace {

// Used as the tolerance on positions that end against a floor, a wall or a ceiling, so a
// controller may stop this far short of the surface or past it.
constexpr float kRest = 2e-4f;  // how far above a surface a controller may come to rest

struct RunCase {
  float speed;
  float pressing;    // vertical speed kept while grounded (the runner keeps its landing speed)
  float tileLength;  // 2: a seam every 2 units; 1000: one floor longer than the grid likes
};

class FlatRun : public PhysicsTest, public ::testing::WithParamInterface<RunCase> {};

// Each frame is checked by itself, because a snag on one seam could vanish in the total distance.
// With pressing at 0 the move is purely horizontal, and the controller must still report the
// ground after it.
TEST_P(FlatRun, StaysAtGroundHeightGroundedAndNeverSnagsOnTileSeams) {
  const RunCase run = GetParam();
  // Tiles of 2 give 260 + 1 = 261 of them, while tiles of 1000 give 1 + 1 = 2. At speed 30 the 300
  // frames cover about 150 units, well within 520.
  Ground(int(std::ceil(520.0f / run.tileLength)) + 1, run.tileLength);
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  Transform& t = controller.transform();
  for (int frame = 0; frame < 300; ++frame) {
    const float z = t.position().z;
    controller.Move(glm::vec3(0.0f, run.pressing, run.speed) * kDt);
    ASSERT_NEAR(t.position().y, 0.5f, kRest) << "frame " << frame;
    ASSERT_NEAR(t.position().z - z, run.speed * kDt, 1e-4f) << "frame " << frame;
    ASSERT_EQ(t.position().x, 0.0f);
    ASSERT_TRUE(controller.isGrounded()) << "frame " << frame;
    const Bounds box = controller.bounds();
    // The ray starts 0.2 above the bottom of the box and is 0.3 long, so it ends 0.1 below the
    // feet. It finds the floor only while the box really sits on it.
    const glm::vec3 ray(box.center().x, box.min.y + 0.2f, box.center().z);
    ASSERT_TRUE(Physics::Raycast(runtime, ray, glm::vec3(0, -1, 0), 0.3f)) << "frame " << frame;
    runtime.Frame(kDt);
  }
  EXPECT_NEAR(controller.velocity().z, run.speed, 1e-2f);
  // This holds for the cases pressing down at -6.3 too: velocity() has to tell the motion
  // achieved, not the motion asked for.
  EXPECT_NEAR(controller.velocity().y, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, FlatRun,
                         ::testing::Values(RunCase{5, 0, 2}, RunCase{12.5f, 0, 2},
                                           RunCase{30, 0, 2}, RunCase{5, -6.3f, 2},
                                           RunCase{30, -6.3f, 2}, RunCase{20, -1, 1000}));

TEST_F(PhysicsTest, RunnerJumpArcLandsBackOnTheGround) {
  Ground(120);
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  auto& runner = *controller.object().AddComponent<RayRunner>();
  // The runner gets a few frames to find the ground first, so the jump below is asked for while it
  // stands.
  Frames(5);
  ASSERT_TRUE(runner.rayGrounded);
  runner.jumpRequested = true;
  float peak = 0.0f;
  int airborne = 0;
  bool landed = false;
  for (int frame = 0; frame < 120 && !landed; ++frame) {
    Frames(1);
    peak = std::max(peak, controller.transform().position().y);
    if (!runner.rayGrounded) ++airborne;
    // Without airborne > 0 the loop could end on a frame where the runner has not yet left the
    // ground. Both the ray and the controller must agree on the landing; if they do not within 120
    // frames, the assertion after the loop fails.
    landed = airborne > 0 && runner.rayGrounded && controller.isGrounded();
  }
  ASSERT_TRUE(landed);
  // v²/2g = 1.323 above the start; the flight lasts about 2v/g = 0.84 s.
  EXPECT_NEAR(peak, 0.5f + 6.3f * 6.3f / 30.0f, 0.08f);
  // A flight of 0.84 s at 60 frames a second is about 50 frames. The two limits accept 46 to 55,
  // which leaves room for stepping in whole frames and for the ray's reach near the ground.
  EXPECT_GT(airborne, 45);
  EXPECT_LT(airborne, 56);
  Frames(30);  // keeps running with its landing speed pressing down
  EXPECT_NEAR(controller.transform().position().y, 0.5f, kRest);
  EXPECT_TRUE(runner.rayGrounded);
  EXPECT_TRUE(controller.isGrounded());
}

TEST_F(PhysicsTest, BoxInTheWayStopsTheMoveAndReportsOneContactPerMove) {
  Ground(8);
  Box("Crate", glm::vec3(0, 1, 3), glm::vec3(1, 2, 1), "Obstacle");
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  PhysicsRecorder& recorder = RecorderOf(controller);
  int touchingMoves = 0;
  for (int frame = 0; frame < 40; ++frame) {
    const CollisionFlags flags = controller.Move(glm::vec3(0, 0, 6) * kDt);
    ASSERT_LE(recorder.hits.size(), 1u) << "frame " << frame;  // never the ground too
    if (!recorder.hits.empty()) {
      const ControllerHit& hit = recorder.hits.front();
      EXPECT_EQ(hit.object->tag(), "Obstacle");
      EXPECT_EQ(hit.controller, &controller);
      EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
      // The crate is centred at z = 3 and 1 deep, so its near face is at 2.5. The normal points
      // back at the runner, and the length below is that of the motion asked for, 6 / 60 = 0.1,
      // even when the crate blocks it.
      EXPECT_NEAR(hit.point.z, 2.5f, 1e-3f);
      EXPECT_NEAR(hit.moveDirection.z, 1.0f, 1e-6f);
      EXPECT_NEAR(hit.moveLength, 0.1f, 1e-6f);
      EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
      ++touchingMoves;
    } else {
      // Reached when a move reports nothing, which is allowed only before the first touch. A
      // contact that came and went while the runner kept pushing would fail here.
      EXPECT_EQ(touchingMoves, 0) << "every move after the first touch presses on the box";
    }
    // Emptied after each move, so the size check at the top of the loop counts the reports of a
    // single move.
    recorder.hits.clear();
  }
  EXPECT_GE(touchingMoves, 18);  // from z = 2.2, reached after 22 moves of 0.1
  const glm::vec3 p = controller.transform().position();
  EXPECT_NEAR(p.z, 2.5f - 0.3f, kRest);
  EXPECT_NEAR(p.y, 0.5f, kRest);
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_NEAR(glm::length(controller.velocity()), 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, AComponentAddedAfterMovesHearsTheNextContacts) {
  Ground(8);
  Box("Crate", glm::vec3(0, 1, 1), glm::vec3(1, 2, 1), "Obstacle");
  Object& body = runtime.CreateObject("Runner");
  // The object is inactive while the component is added and sized, so the controller already has
  // its height and radius when it becomes active.
  body.SetActive(false);
  body.transform().SetLocalPosition(glm::vec3(0, 0.5f, 0));
  auto& controller = *body.AddComponent<CharacterController>();
  controller.height = 1.0f;
  controller.radius = 0.3f;
  body.SetActive(true);
  // The crate's near face is at z = 0.5 and the radius is 0.3, so the runner is stopped at 0.2
  // after two moves and presses on the crate in the rest. Contacts have thus been made before the
  // recorder exists.
  for (int frame = 0; frame < 5; ++frame) controller.Move(glm::vec3(0, -0.1f, 0.1f));
  auto& late = *body.AddComponent<PhysicsRecorder>();
  controller.Move(glm::vec3(0, -0.1f, 0.1f));
  ASSERT_FALSE(late.hits.empty());  // the ground, pressed on
  for (int frame = 0; frame < 10; ++frame) controller.Move(glm::vec3(0, 0, 0.1f));
  EXPECT_TRUE(std::any_of(late.hits.begin(), late.hits.end(), [](const ControllerHit& hit) {
    return hit.object->tag() == "Obstacle";
  }));
}

TEST_F(PhysicsTest, SlidesAlongASideWall) {
  Ground(40);
  Box("Wall", glm::vec3(1, 1, 20), glm::vec3(1, 2, 60));  // inner face at x = 0.5
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  // Sideways the runner has only 0.5 - 0.3 = 0.2 to go and gets there in about six moves; the
  // others press on the wall. Forward, 60 moves of 8 / 60 add up to the 8 units expected below.
  for (int frame = 0; frame < 60; ++frame) controller.Move(glm::vec3(2, 0, 8) * kDt);
  const glm::vec3 p = controller.transform().position();
  EXPECT_NEAR(p.x, 0.5f - 0.3f, kRest);
  EXPECT_NEAR(p.z, 8.0f, 1e-3f);  // the full forward motion, none lost to the wall
  EXPECT_NEAR(p.y, 0.5f, kRest);
  EXPECT_NEAR(controller.velocity().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, CeilingStopsARise) {
  Box("Ceiling", glm::vec3(0, 3.5f, 0), glm::vec3(4, 1, 4));  // underside at y = 3
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  // A single long move: the top of the capsule starts at y = 1 and would end at 6, beyond the
  // ceiling. It has to stop with its top at 3, which puts its centre at 2.5.
  const CollisionFlags flags = controller.Move(glm::vec3(0, 5, 0));
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
  EXPECT_NEAR(controller.transform().position().y, 2.5f, kRest);
  EXPECT_FALSE(controller.isGrounded());
}

struct BarCase {
  const char* name;
  float heightFactor;
  float centerFactor;
  bool passes;
};

class UnderTheBar : public PhysicsTest, public ::testing::WithParamInterface<BarCase> {};

// The bar's underside is at 1.2. At full size the capsule reaches from 0 to 2 and is stopped. With
// the sliding factors its height is 0.667 and its centre 0.5, so its top is at 0.833. That height
// is less than twice the 0.5 radius, yet the box must shrink to it.
TEST_P(UnderTheBar, OnlyTheShrunkCapsuleFitsUnder) {
  const BarCase bar = GetParam();
  Ground(10);
  Box("Bar", glm::vec3(0, 1.7f, 3), glm::vec3(3, 1, 0.5f), "Hurdle");  // underside at 1.2
  CharacterController& controller =
      Place<CharacterController>("Runner", glm::vec3(0, 0, 0), [](CharacterController& c) {
        c.center = {0, 1, 0};
      });
  controller.Move(glm::vec3(0, -0.1f, 0));
  ASSERT_TRUE(controller.isGrounded());
  const Bounds before = controller.bounds();
  controller.height *= bar.heightFactor;
  controller.center.y *= bar.centerFactor;
  // Writing the size fields alone leaves bounds() as it was. The loop below makes the first move
  // after the change, and only then is the new height checked.
  EXPECT_EQ(controller.bounds().max.y, before.max.y) << "takes effect at the next move";
  for (int frame = 0; frame < 60; ++frame) controller.Move(glm::vec3(0, 0, 6) * kDt);
  EXPECT_NEAR(controller.bounds().max.y - controller.bounds().min.y, 2.0f * bar.heightFactor,
              1e-5f);
  const int hits = RecorderOf(controller).TakeHitsWith("Bar");
  if (bar.passes) {
    EXPECT_NEAR(controller.transform().position().z, 6.0f, 1e-3f);
    EXPECT_EQ(hits, 0);
  } else {
    // The bar is 0.5 deep around z = 3, so its near face is at 2.75, and the capsule stops one
    // radius before it.
    EXPECT_NEAR(controller.transform().position().z, 2.75f - 0.5f, kRest);
    EXPECT_GT(hits, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnderTheBar,
                         ::testing::Values(BarCase{"Full", 1.0f, 1.0f, false},
                                           BarCase{"Sliding", 1.0f / 3.0f, 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, StepsOntoALowLedgeButNotATallOne) {
  Ground(10);
  Box("Kerb", glm::vec3(0, 0.1f, 3), glm::vec3(3, 0.2f, 4));  // top 0.2: within the step
  Box("Wall", glm::vec3(0, 0.5f, 6), glm::vec3(3, 1.0f, 2));  // 0.8 above the kerb: beyond
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  // The moves ask for 10 units forward, enough to cross the kerb from z = 1 to z = 5 and then push
  // on the wall. The steady downward part presses the runner onto whatever it stands on.
  for (int frame = 0; frame < 120; ++frame) controller.Move(glm::vec3(0, -2, 5) * kDt);
  const glm::vec3 p = controller.transform().position();
  EXPECT_NEAR(p.y, 0.7f, kRest);         // standing on the kerb
  EXPECT_NEAR(p.z, 5.0f - 0.3f, kRest);  // stopped by the wall
  EXPECT_TRUE(controller.isGrounded());
}

TEST_F(PhysicsTest, MovesWhileTimeIsHeldDoNothing) {
  Ground(4);
  Box("Crate", glm::vec3(0, 1, 0.5f), glm::vec3(1, 2, 0.2f), "Obstacle");
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  controller.Move(glm::vec3(0, 0, 0.05f));
  // Makes sure there is a velocity to lose; otherwise the zero expected after the held move would
  // prove nothing.
  ASSERT_NE(controller.velocity(), glm::vec3(0.0f));
  RecorderOf(controller).hits.clear();
  runtime.SetTimeScale(0.0f);
  runtime.Frame(kDt);
  const glm::vec3 before = controller.transform().position();
  // The crate's near face is at z = 0.4, within reach of this move. If the move were carried out,
  // it would change the position and report a contact, so the checks below would notice.
  EXPECT_EQ(controller.Move(glm::vec3(0, 0, 1)), CollisionFlags::None);
  EXPECT_EQ(controller.transform().position(), before);
  EXPECT_EQ(controller.velocity(), glm::vec3(0.0f));
  EXPECT_TRUE(RecorderOf(controller).hits.empty());
}

TEST_F(PhysicsTest, HiddenCollidersDoNotBlock) {
  Ground(4);
  BoxCollider& crate = Box("Crate", glm::vec3(0, 1, 1), glm::vec3(1, 2, 0.2f), "Obstacle");
  crate.object().SetActive(false);
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  // One move takes the runner from in front of the crate to behind it, so an inactive collider
  // must be ignored along the whole path and not just where the move ends.
  controller.Move(glm::vec3(0, 0, 2));
  EXPECT_NEAR(controller.transform().position().z, 2.0f, 1e-5f);
  EXPECT_EQ(RecorderOf(controller).TakeHitsWith("Crate"), 0);
}

TEST_F(PhysicsTest, EachTouchedColliderReportsOnceInAMove) {
  Ground(6);
  Box("Left", glm::vec3(-0.5f, 1, 2), glm::vec3(0.5f, 2, 0.5f), "Obstacle");
  Box("Right", glm::vec3(0.5f, 1, 2), glm::vec3(0.5f, 2, 0.5f), "Hurdle");
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  // The gap between the boxes runs from x = -0.25 to 0.25, narrower than the runner's width of
  // 0.6, so it meets both in the same move.
  controller.Move(glm::vec3(0, 0, 3));
  PhysicsRecorder& recorder = RecorderOf(controller);
  std::vector<std::string> tags;
  for (const auto& hit : recorder.hits) tags.push_back(hit.object->tag());
  // The order in which the two contacts arrive is not part of the rule, so the tags are sorted
  // before comparing. Comparing the whole list also catches a second report of either box or one
  // of the ground.
  std::sort(tags.begin(), tags.end());
  EXPECT_EQ(tags, (std::vector<std::string>{"Hurdle", "Obstacle"}));
}

TEST_F(PhysicsTest, ItsVolumeFollowsMovesTurnsScalesAndItsParent) {
  Object& holder = runtime.CreateObject("Holder");
  CharacterController& controller =
      Place<CharacterController>("Runner", glm::vec3(0, 1, 0), [](CharacterController& c) {
        c.center = {0, 0.5f, 0};
      });
  Transform& t = controller.transform();
  struct Step {
    const char* what;
    std::function<void()> change;
    glm::vec3 min;
    glm::vec3 max;
  };
  const Step steps[] = {
      {"placed", [] {}, {-0.5f, 0.5f, -0.5f}, {0.5f, 2.5f, 0.5f}},
      {"moved",
       [&] {
         t.SetPosition({2, 1, 3});
       },
       {1.5f, 0.5f, 2.5f},
       {2.5f, 2.5f, 3.5f}},
      {"scaled",
       [&] {
         // The scale applies to the centre offset as well as the size: from y = 1 the centre rises
         // by 0.5 * 2 to 2, and the height of 4 reaches from 0 to 4. The radius becomes 1.
         t.SetLocalScale({2, 2, 2});
       },
       {1.0f, 0.0f, 2.0f},
       {3.0f, 4.0f, 4.0f}},
      {"moved again",
       [&] {
         t.SetPosition({0, 1, 0});
       },
       {-1.0f, 0.0f, -1.0f},
       {1.0f, 4.0f, 1.0f}},
      // A half turn about z turns the centre below the object; the capsule stays upright.
      {"turned over",
       [&] {
         t.SetLocalEulerAngles({0, 0, 180});
       },
       {-1, -2, -1},
       {1, 2, 1}},
      {"unscaled",
       [&] {
         t.SetLocalScale({1, 1, 1});
       },
       {-0.5f, -0.5f, -0.5f},
       {0.5f, 1.5f, 0.5f}},
      {"given a parent",
       [&] {
         holder.transform().SetLocalPosition({10, 0, 0});
         holder.transform().SetLocalScale({1, 3, 1});
         // With false the local placement is kept and read under the new parent: local y = 1
         // becomes 3, the turned centre lies 1.5 below it at 1.5, and the height of 6 gives -1.5
         // to 4.5.
         controller.object().SetParent(&holder, false);
       },
       {9.5f, -1.5f, -0.5f},
       {10.5f, 4.5f, 0.5f}},
      {"carried",
       [&] {
         holder.transform().SetLocalPosition({20, 0, 0});
       },
       {19.5f, -1.5f, -0.5f},
       {20.5f, 4.5f, 0.5f}},
      // Sized under a parent, then a root of the same scale: its size is the parent's no more.
      {"let go, scaled as it was carried",
       [&] {
         controller.object().SetParent(nullptr, false);
         t.SetLocalScale({1, 3, 1});
       },
       {-0.5f, -3.5f, -0.5f},
       {0.5f, 2.5f, 0.5f}},
      {"moved as a root",
       [&] {
         t.SetPosition({5, 1, 0});
       },
       {4.5f, -3.5f, -0.5f},
       {5.5f, 2.5f, 0.5f}},
  };
  // Each step starts from the placement the previous one left, so steps cannot be reordered or
  // dropped without working out the later boxes again. No Move() is made: unlike the size fields,
  // a new placement must show in bounds() at once.
  for (const Step& step : steps) {
    step.change();
    const Bounds box = controller.bounds();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(box.min[i], step.min[i], 1e-4f) << step.what << " axis " << i;
      EXPECT_NEAR(box.max[i], step.max[i], 1e-4f) << step.what << " axis " << i;
    }
  }
}

/// Removes everything from inside a contact report, as quitting the game from a crash would.
class Quitter : public Component {
  KESTREL_COMPONENT(Quitter)
 public:
  // Static, because the shutdown removes this component along with its object, and the test still
  // has to read the count afterwards.
  static inline int heard = 0;
  void OnControllerHit(const ControllerHit&) override {
    // Only the first report shuts down; later ones would still be counted, which is how the test
    // would notice a report sent after everything was removed.
    if (++heard == 1) runtime().Shutdown();
  }
};

TEST_F(PhysicsTest, AContactHandlerThatRemovesEverythingEndsTheMoveSafely) {
  Ground(4);
  Box("Crate", glm::vec3(0, 1, 1), glm::vec3(1, 2, 0.2f), "Obstacle");
  CharacterController& controller = Controller("Runner", glm::vec3(0, 0.5f, 0));
  controller.object().AddComponent<Quitter>();
  // The count is shared by all instances and outlives a test, so it starts from zero here in case
  // the test is run repeatedly.
  Quitter::heard = 0;
  controller.Move(glm::vec3(0, -0.01f, 2));  // the floor and the crate: two reports due
  EXPECT_EQ(Quitter::heard, 1) << "the crate left with everything else";
  // From the move on, the test looks the runner up by name and leaves the controller reference
  // alone, since the component it referred to has been removed.
  EXPECT_EQ(runtime.Find("Runner"), nullptr);
}

}  // namespace
}  // namespace engine::phystest
