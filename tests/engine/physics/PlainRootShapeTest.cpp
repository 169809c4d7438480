// A root object that is neither turned nor scaled gives its box or sphere without a matrix:
// the shape must be the one the matrix gives, to the bit, and turning or scaling the object
// must leave that path.
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestSupport.h"

namespace engine::phystest {
namespace {

/// Every field a query reads, as bits (a negative zero differs from a zero).
std::vector<uint32_t> Bits(const Shape& s) {
  std::vector<uint32_t> bits = {uint32_t(s.kind), uint32_t(s.aligned)};
  auto add = [&](const float* f, int n) {
    for (int i = 0; i < n; ++i) {
      uint32_t u;
      std::memcpy(&u, f + i, sizeof u);
      bits.push_back(u);
    }
  };
  add(&s.center.x, 3);
  add(&s.axes[0].x, 3);
  add(&s.axes[1].x, 3);
  add(&s.axes[2].x, 3);
  add(&s.half.x, 3);
  add(&s.a.x, 3);
  add(&s.b.x, 3);
  add(&s.radius, 1);
  return bits;
}

struct PlainCase {
  glm::vec3 position;
  glm::vec3 center;
  glm::vec3 size;  // the box's size; the sphere's radius is size.x
};

class PlainRootShape : public PhysicsTest, public ::testing::WithParamInterface<PlainCase> {
 protected:
  /// The same collider on a root and on the child of an unmoved root (the matrix's path).
  template <typename T>
  std::pair<Shape, Shape> RootAndChild(void (*setup)(T&, const PlainCase&)) {
    const PlainCase& c = GetParam();
    T& root = Place<T>("Root", c.position, [&](T& t) { setup(t, c); });
    Object& holder = runtime.CreateObject("Holder");
    T& child = Place<T>(
        "Child", c.position, [&](T& t) { setup(t, c); }, &holder);
    return {root.worldShape(), child.worldShape()};
  }
};

TEST_P(PlainRootShape, BoxIsTheMatrixOneToTheBit) {
  const auto [root, child] = RootAndChild<BoxCollider>([](BoxCollider& b, const PlainCase& c) {
    b.center = c.center;
    b.size = c.size;
  });
  EXPECT_EQ(Bits(root), Bits(child));
}

TEST_P(PlainRootShape, SphereIsTheMatrixOneToTheBit) {
  const auto [root, child] =
      RootAndChild<SphereCollider>([](SphereCollider& s, const PlainCase& c) {
        s.center = c.center;
        s.radius = c.size.x;
      });
  EXPECT_EQ(Bits(root), Bits(child));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainRootShape,
    ::testing::Values(PlainCase{{0.0f, -0.5f, 5.0f}, {0.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 10.0f}},
                      PlainCase{{1.0f, 0.5f, 4.0f}, {0.1f, -0.2f, 0.3f}, {0.8f, 1.0f, 0.8f}},
                      // Negative zeros in the centre, a negative size and radius.
                      PlainCase{{-1.0f, 0.5f, 2.0f}, {-0.0f, -0.0f, -0.0f}, {-0.6f, 2.0f, -0.0f}},
                      PlainCase{{3.0f, 7.5e5f, -2.5e6f}, {1e-7f, -3.0f, 1e6f}, {1e-3f, 0.0f, 4.0f}},
                      PlainCase{{0.3f, 0.1f, 0.7f}, {-0.3f, -0.1f, -0.7f}, {0.5f, 0.5f, 0.5f}}));

TEST_F(PhysicsTest, TurningOrScalingARootLeavesThePlainShape) {
  BoxCollider& box = Box("Box", glm::vec3(0.0f), glm::vec3(4.0f, 1.0f, 2.0f));
  SphereCollider& ball = Trigger("Ball", glm::vec3(5.0f, 0.0f, 0.0f), 0.5f);
  box.object().transform().SetLocalRotation(
      glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  const Bounds turned = box.bounds();
  EXPECT_NEAR(turned.max.x, 1.0f, 1e-5f);
  EXPECT_NEAR(turned.max.z, 2.0f, 1e-5f);
  EXPECT_FALSE(box.worldShape().aligned);

  box.object().transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  box.object().transform().SetLocalScale(glm::vec3(2.0f, 1.0f, 1.0f));
  EXPECT_NEAR(box.bounds().max.x, 4.0f, 1e-6f);
  ball.object().transform().SetLocalScale(glm::vec3(1.0f, 3.0f, 1.0f));
  EXPECT_NEAR(ball.worldShape().radius, 1.5f, 1e-6f);
  ball.object().transform().SetLocalScale(glm::vec3(1.0f));
  EXPECT_EQ(ball.worldShape().radius, 0.5f);
}

}  // namespace
}  // namespace engine::phystest
