// Colliders and controllers set up from scene data, by their field names.
#include <nlohmann/json.hpp>

#include "engine/core/SceneLoader.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::phystest {
namespace {

// Each object carries one collider or controller, and the test's expected boxes and its count of
// four are worked out from these numbers, so change them together.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "Crate", "position": [0, 1, 10], "scale": 2,
      "components": [ { "type": "BoxCollider", "size": [1, 0.5, 2], "center": [0, 0.25, 0] } ] },
    { "name": "Coin", "position": [1, 0.5, 4],
      "components": [ { "type": "SphereCollider", "radius": 0.3, "isTrigger": true } ] },
    { "name": "Log", "position": [0, 0, -5],
      "components": [ { "type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": 0 } ] },
    { "name": "Runner", "tag": "Player", "position": [0, 0, 0],
      "components": [ { "type": "CharacterController", "height": 1, "radius": 0.3,
                        "center": [0, 0.5, 0], "skinWidth": 0.02, "stepOffset": 0.2,
                        "slopeLimit": 30 } ] }
  ]
})";

// Compares corner by corner within 1e-5, since the boxes come from float sums and products; a
// failure names the axis.
void ExpectBox(const Bounds& b, const glm::vec3& min, const glm::vec3& max) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(b.min[i], min[i], 1e-5f) << "min axis " << i;
    EXPECT_NEAR(b.max[i], max[i], 1e-5f) << "max axis " << i;
  }
}

TEST_F(PhysicsTest, SceneFieldsSetUpTheColliders) {
  std::string error;
  SceneLoader loader(runtime.config().contentDir / "prefabs");
  auto data = loader.LoadJson("Colliders", nlohmann::json::parse(kScene), "colliders.json", error);
  // Asserts rather than expects: the lookups below dereference what they find without a check.
  ASSERT_TRUE(data) << error;
  ASSERT_TRUE(runtime.LoadSceneData(data)) << runtime.lastLoadError();

  auto* crate = runtime.Find("Crate")->GetComponent<BoxCollider>();
  // In y the centre is 1 + 0.25 * 2 = 1.5 and the half size 0.5 * 2 / 2 = 0.5, giving 1 to 2.
  ExpectBox(crate->bounds(), {-1, 1, 8}, {1, 2, 12});  // centre and size scaled 2 too
  auto* coin = runtime.Find("Coin")->GetComponent<SphereCollider>();
  EXPECT_TRUE(coin->isTrigger);
  ExpectBox(coin->bounds(), {0.7f, 0.2f, 3.7f}, {1.3f, 0.8f, 4.3f});
  auto* log = runtime.Find("Log")->GetComponent<CapsuleCollider>();
  // Direction 0 lays the capsule along x, and its height of 3 includes the round ends: 1.5 each
  // way, not 1.75.
  ExpectBox(log->bounds(), {-1.5f, -0.25f, -5.25f}, {1.5f, 0.25f, -4.75f});

  auto* runner = runtime.Find("Runner")->GetComponent<CharacterController>();
  EXPECT_EQ(runner->skinWidth, 0.02f);
  EXPECT_EQ(runner->stepOffset, 0.2f);
  EXPECT_EQ(runner->slopeLimit, 30.0f);
  // The skin width stays out of the box: x reaches 0.3, not 0.32.
  ExpectBox(runner->bounds(), {-0.3f, 0, -0.3f}, {0.3f, 1, 0.3f});
  // The trigger and the controller count as colliders too.
  EXPECT_EQ(runtime.GetSystem<PhysicsWorld>().colliderCount(), 4u);

  // The coin is a trigger: rays pass it; the crate is not.
  EXPECT_FALSE(Physics::Raycast(runtime, glm::vec3(1, 5, 4), glm::vec3(0, -1, 0), 10));
  // Meets the crate's top at y = 2, after 3 of its 10 units.
  EXPECT_TRUE(Physics::Raycast(runtime, glm::vec3(0, 5, 10), glm::vec3(0, -1, 0), 10));
}

}  // namespace
}  // namespace engine::phystest
