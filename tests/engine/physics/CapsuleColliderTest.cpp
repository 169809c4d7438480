// A capsule's world shape follows its object however it is moved, turned, scaled or parented,
// to the bit: a capsule kept from an earlier placement must give what one made afresh gives.
#include <cstring>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::phystest {
namespace {

// Compares the bytes, so it is stricter than ==: 0.0f and -0.0f count as different, and no
// tolerance hides a last-bit rounding change. It relies on glm::vec3 being three floats without
// padding.
bool SameBits(const glm::vec3& x, const glm::vec3& y) {
  return std::memcmp(&x, &y, sizeof x) == 0;
}

class CapsuleColliderTest : public PhysicsTest {
 protected:
  CapsuleCollider& Capsule(const std::string& name, Object* parent = nullptr) {
    // The centre is off the object's origin on all three axes, so a turn or a scale shifts the
    // whole capsule as well as changing its direction or size.
    return Place<CapsuleCollider>(
        name, glm::vec3(0.5f, 1.0f, 2.0f),
        [](CapsuleCollider& c) {
          c.radius = 0.3f;
          c.height = 1.7f;
          c.center = glm::vec3(0.1f, 0.2f, -0.3f);
        },
        parent);
  }

  /// The shape of a capsule made now with `c`'s fields at `c`'s world placement.
  Shape Fresh(const CapsuleCollider& c) {
    // The copy joins the same parent and takes the local placement, not the world one, so its
    // world placement comes from the same inputs as c's; converting a world position back to local
    // could round differently. The counter gives each copy its own name.
    Object& o = runtime.CreateObject("Fresh" + std::to_string(++made_), c.object().parent());
    o.transform().SetLocalPosition(c.transform().localPosition());
    o.transform().SetLocalRotation(c.transform().localRotation());
    o.transform().SetLocalScale(c.transform().localScale());
    auto* fresh = o.AddComponent<CapsuleCollider>();
    fresh->radius = c.radius;
    fresh->height = c.height;
    fresh->center = c.center;
    fresh->direction = c.direction;
    return fresh->worldShape();
  }

  int made_ = 0;
};

TEST_F(CapsuleColliderTest, AKeptShapeFollowsEveryChangeOfPlacementAndFields) {
  Object& holder = runtime.CreateObject("Holder");
  holder.transform().SetLocalPosition(glm::vec3(3, -1, 7));
  holder.transform().SetLocalEulerAngles(glm::vec3(0, 30, 0));
  CapsuleCollider& capsule = Capsule("Capsule");
  struct Change {
    const char* what;
    void (*apply)(CapsuleCollider& c, Object& holder);
  };
  const Change changes[] = {
      {"moved", [](CapsuleCollider& c,
                   Object&) { c.transform().SetPosition(glm::vec3(1.25f, 0.75f, 9.5f)); }},
      {"moved again", [](CapsuleCollider& c,
                         Object&) { c.transform().SetPosition(glm::vec3(-3.1f, 2.0f, 40.3f)); }},
      {"turned", [](CapsuleCollider& c,
                    Object&) { c.transform().SetLocalEulerAngles(glm::vec3(10, 45, 5)); }},
      {"moved after turning",
       [](CapsuleCollider& c, Object&) { c.transform().SetPosition(glm::vec3(0.3f, 0.1f, 0.7f)); }},
      {"scaled", [](CapsuleCollider& c,
                    Object&) { c.transform().SetLocalScale(glm::vec3(2.0f, 0.5f, 1.5f)); }},
      {"moved after scaling",
       [](CapsuleCollider& c, Object&) { c.transform().SetPosition(glm::vec3(5, 5, 5)); }},
      {"radius changed",
       [](CapsuleCollider& c, Object&) {
         // The new value is written first and MarkChanged() follows, before the shape is next
         // read; the direction change below keeps the same order.
         c.radius = 0.45f;
         c.MarkChanged();
       }},
      {"laid along x",
       [](CapsuleCollider& c, Object&) {
         c.direction = 0;
         c.MarkChanged();
       }},
      {"given a parent", [](CapsuleCollider& c, Object& h) { c.object().SetParent(&h, false); }},
      {"moved under its parent",
       [](CapsuleCollider& c, Object&) { c.transform().SetLocalPosition(glm::vec3(1, 2, 3)); }},
      {"its parent moved",
       [](CapsuleCollider&, Object& h) { h.transform().SetLocalPosition(glm::vec3(-8, 0, 12)); }},
      {"a root again", [](CapsuleCollider& c, Object&) { c.object().SetParent(nullptr, false); }},
      {"moved as a root", [](CapsuleCollider& c,
                             Object&) { c.transform().SetPosition(glm::vec3(0.5f, 1.5f, -2.5f)); }},
  };
  // The changes add up on one capsule, so their order matters: "moved after turning" needs the
  // turn before it. Reading worldShape() in each round means the next change meets a shape that
  // was already asked for.
  for (const Change& change : changes) {
    change.apply(capsule, holder);
    const Shape kept = capsule.worldShape();
    const Shape fresh = Fresh(capsule);
    EXPECT_TRUE(SameBits(kept.a, fresh.a)) << change.what;
    EXPECT_TRUE(SameBits(kept.b, fresh.b)) << change.what;
    EXPECT_EQ(kept.radius, fresh.radius) << change.what;
    runtime.Frame(kDt);  // the world takes the new box, as a game's frame would
    std::vector<Collider*> near;
    runtime.GetSystem<PhysicsWorld>().Overlapping(kept.Aabb(), near);
    // Earlier copies from Fresh() are still in the world and may overlap too, so the test looks
    // for this capsule among the results instead of expecting it alone.
    EXPECT_NE(std::find(near.begin(), near.end(), &capsule), near.end()) << change.what;
  }
}

}  // namespace
}  // namespace engine::phystest
