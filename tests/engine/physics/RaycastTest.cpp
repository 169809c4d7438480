// Ray casts: reach, what is skipped, and colliders that follow their transforms.
#include <glm/gtc/quaternion.hpp>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::phystest {
namespace {

const glm::vec3 kDown(0, -1, 0);

struct ReachCase {
  float height;  // ray origin above the ground's top
  bool hits;
};

class RayReach : public PhysicsTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(RayReach, HitsWithinItsLengthOnly) {
  Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(3, 1, 3));
  RaycastHit hit;
  const bool found =
      Physics::Raycast(runtime, glm::vec3(0.2f, GetParam().height, 0.1f), kDown, 0.3f, &hit);
  ASSERT_EQ(found, GetParam().hits);
  if (!found) return;
  EXPECT_NEAR(hit.distance, GetParam().height, 1e-6f);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-6f);
  EXPECT_EQ(hit.normal, glm::vec3(0, 1, 0));
  EXPECT_EQ(&hit.collider->object(), runtime.Find("Ground"));
}

INSTANTIATE_TEST_SUITE_P(Heights, RayReach,
                         ::testing::Values(ReachCase{0.29f, true}, ReachCase{0.3f, true},
                                           ReachCase{0.31f, false}, ReachCase{0.0f, true}));

TEST_F(PhysicsTest, RayStartingInsideAColliderPassesOutOfIt) {
  Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(3, 1, 3));
  Box("Crate", glm::vec3(0, 1, 0), glm::vec3(1, 2, 1));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(runtime, glm::vec3(0, 1, 0), kDown, 5.0f, &hit));
  EXPECT_EQ(&hit.collider->object(), runtime.Find("Ground"));
  EXPECT_NEAR(hit.distance, 1.0f, 1e-6f);
  // The runner's ground ray starts inside its own capsule and finds the ground.
  CharacterController& runner = Controller("Runner", glm::vec3(1, 0.5f, 0));
  const Bounds box = runner.bounds();
  ASSERT_TRUE(Physics::Raycast(runtime, glm::vec3(1, box.min.y + 0.2f, 0), kDown, 0.3f, &hit));
  EXPECT_EQ(&hit.collider->object(), runtime.Find("Ground"));
}

TEST_F(PhysicsTest, RaysSkipTriggersNoRaysAndHiddenColliders) {
  Box("Ground", glm::vec3(0, -0.5f, 0), glm::vec3(3, 1, 3));
  Trigger("Coin", glm::vec3(0, 2, 0), 0.3f);
  BoxCollider& shy = Box("Shy", glm::vec3(0, 4, 0), glm::vec3(1, 0.2f, 1));
  shy.object().SetLayer("NoRays");
  BoxCollider& hidden = Box("Hidden", glm::vec3(0, 6, 0), glm::vec3(1, 0.2f, 1));
  hidden.object().SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(runtime, glm::vec3(0, 8, 0), kDown, 20.0f, &hit));
  EXPECT_EQ(&hit.collider->object(), runtime.Find("Ground"));
  ASSERT_TRUE(
      Physics::Raycast(runtime, glm::vec3(0, 8, 0), kDown, 20.0f, &hit, Physics::kAllLayers));
  EXPECT_EQ(&hit.collider->object(), &shy.object());
  EXPECT_FALSE(Physics::Raycast(runtime, glm::vec3(0, 8, 0), glm::vec3(0, 1, 0), 100.0f));
  EXPECT_FALSE(Physics::Raycast(runtime, glm::vec3(0, 8, 0), glm::vec3(0), 100.0f));
}

TEST_F(PhysicsTest, RayFindsTheNearestAlongALongTrack) {
  for (int i = 0; i < 500; ++i)
    Box("Post" + std::to_string(i), glm::vec3(0, 0, 4.0f * i), glm::vec3(0.5f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(runtime, glm::vec3(0, 0, 1001), glm::vec3(0, 0, 1), 1e9f, &hit));
  EXPECT_EQ(hit.collider->object().name(), "Post251");
  EXPECT_NEAR(hit.distance, 2.75f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(runtime, glm::vec3(0, 0, 1001), glm::vec3(0, 0, 1), 2.7f));
}

/// A collider under a parent placed, turned and scaled; the ray comes down from above.
struct PlacementCase {
  const char* name;
  glm::vec3 parentPosition;
  glm::vec3 parentEuler;
  glm::vec3 parentScale;
  glm::vec3 localPosition;
  glm::vec3 localScale;
  glm::vec3 probe;  // where a downward ray from y = 10 should land on the top face...
  float top;        // ...at this height
  float boundsTop;  // the world box's top
  glm::vec3 miss;   // and a spot just outside the volume
};

class Placement : public PhysicsTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(Placement, ColliderFollowsItsTransform) {
  const PlacementCase c = GetParam();
  Object& parent = runtime.CreateObject("Parent");
  parent.transform().SetLocalPosition(c.parentPosition);
  parent.transform().SetLocalEulerAngles(c.parentEuler);
  parent.transform().SetLocalScale(c.parentScale);
  BoxCollider& box = Place<BoxCollider>(
      "Slab", c.localPosition,
      [&](BoxCollider& b) {
        b.size = glm::vec3(2, 1, 1);
        b.object().transform().SetLocalScale(c.localScale);
      },
      &parent);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(runtime, c.probe + glm::vec3(0, 10, 0), kDown, 20.0f, &hit));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_NEAR(hit.point.y, c.top, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(runtime, c.miss + glm::vec3(0, 10, 0), kDown, 20.0f));
  EXPECT_NEAR(box.bounds().max.y, c.boundsTop, 1e-4f);

  // Moving the parent carries the collider along.
  parent.transform().SetPosition(c.parentPosition + glm::vec3(0, 0, 50));
  EXPECT_FALSE(Physics::Raycast(runtime, c.probe + glm::vec3(0, 10, 0), kDown, 20.0f));
  ASSERT_TRUE(Physics::Raycast(runtime, c.probe + glm::vec3(0, 10, 50), kDown, 20.0f, &hit));
  EXPECT_EQ(hit.collider, &box);
}

INSTANTIATE_TEST_SUITE_P(
    Transforms, Placement,
    ::testing::Values(
        // 2 x 1 x 1 along x; turned 90° about y it lies along z.
        PlacementCase{"Turned",
                      {0, 0, 0},
                      {0, 90, 0},
                      {1, 1, 1},
                      {0, 0, 0},
                      {1, 1, 1},
                      {0, 0, 0.9f},
                      0.5f,
                      0.5f,
                      {1.0f, 0, 0}},
        // Scaled 2: 4 x 2 x 2, top at 1.
        PlacementCase{"Scaled",
                      {0, 0, 0},
                      {0, 0, 0},
                      {1, 1, 1},
                      {0, 0, 0},
                      {2, 2, 2},
                      {1.9f, 0, 0},
                      1.0f,
                      1.0f,
                      {2.1f, 0, 0}},
        // Under a parent at x = 10 scaled 3 in y, child raised 1 (3 in the world).
        PlacementCase{"Parented",
                      {10, 0, 0},
                      {0, 0, 0},
                      {1, 3, 1},
                      {0, 1, 0},
                      {1, 1, 1},
                      {10.9f, 0, 0},
                      4.5f,
                      4.5f,
                      {11.1f, 0, 0}},
        // Turned 45° about z: the long top face rises at 45° through (0, 0.7071); the
        // top corner is at (0.3536, 1.0607).
        PlacementCase{"Tilted",
                      {0, 0, 0},
                      {0, 0, 45},
                      {1, 1, 1},
                      {0, 0, 0},
                      {1, 1, 1},
                      {0, 0, 0},
                      0.7071f,
                      1.0607f,
                      {1.2f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Resting colliders asked for their shapes again and again are answered from a memo: every
// change must still show at the next ask, whether or not the changer said so.
TEST_F(PhysicsTest, ARestingShapeAskedForAgainFollowsEveryChange) {
  BoxCollider& box = Box("Slab", glm::vec3(0, 0, 0), glm::vec3(2, 1, 2));
  SphereCollider& ball =
      Place<SphereCollider>("Ball", glm::vec3(5, 0, 0), [](SphereCollider& s) { s.radius = 0.5f; });
  auto topAt = [&](float x) {
    RaycastHit hit;
    return Physics::Raycast(runtime, glm::vec3(x, 10, 0), kDown, 20.0f, &hit) ? hit.point.y
                                                                              : -100.0f;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    float boxTop;
    float ballTop;
  };
  const Step steps[] = {
      {"as placed", [] {}, 0.5f, 0.5f},
      {"asked again", [] {}, 0.5f, 0.5f},
      {"box grown without a word", [&] { box.size.y = 3.0f; }, 1.5f, 0.5f},
      {"box grown and said",
       [&] {
         box.size.y = 5.0f;
         box.MarkChanged();
       },
       2.5f, 0.5f},
      {"box raised", [&] { box.object().transform().SetPosition(glm::vec3(0, 1, 0)); }, 3.5f, 0.5f},
      {"ball centre moved", [&] { ball.center = glm::vec3(0, 1, 0); }, 3.5f, 1.5f},
      {"ball scaled", [&] { ball.object().transform().SetLocalScale(glm::vec3(2)); }, 3.5f, 3.0f},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_NEAR(topAt(0.0f), step.boxTop, 1e-4f) << step.what;
    EXPECT_NEAR(topAt(5.0f), step.ballTop, 1e-4f) << step.what;
  }
  // A collider that leaves hands its place on to the next to join, which here is made alike
  // and placed alike, only lower.
  BoxCollider& plank = Box("Plank", glm::vec3(10, 0, 0), glm::vec3(2, 1, 2));
  EXPECT_NEAR(topAt(10.0f), 0.5f, 1e-4f);
  plank.object().SetActive(false);
  Box("Lower plank", glm::vec3(10, -1, 0), glm::vec3(2, 1, 2));
  EXPECT_NEAR(topAt(10.0f), -0.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::phystest
