/*
 * Tests a frustum built from a bare projection matrix against a table of spheres that lie inside,
 * outside or across its planes.
 */
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

struct Case {
  const char* what;
  glm::vec3 centre;
  float radius;
  bool visible;
};

TEST(FrustumTest, SpheresAgainstAViewDownMinusZ) {
  const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 1.0f, 0.5f, 100.0f);
  const Frustum frustum(projection);  // the view is the identity
  // At depth 10 the half-width is 10 * tan(30 degrees) = 5.77, so the sphere centred at x = -6.2
  // lies about 0.37 outside the left plane, less than its radius of 0.5.
  const Case cases[] = {
      {"straight ahead", {0, 0, -10}, 0.5f, true},
      {"behind the eye", {0, 0, 10}, 0.5f, false},
      {"behind, big enough to reach in", {0, 0, 2}, 3.0f, true},
      {"beyond the far plane", {0, 0, -102}, 1.0f, false},
      {"straddling the far plane", {0, 0, -100.5f}, 1.0f, true},
      {"far to the left", {-50, 0, -10}, 1.0f, false},
      {"just touching the left edge", {-6.2f, 0, -10}, 0.5f, true},
      {"above", {0, 30, -10}, 1.0f, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(frustum.IntersectsSphere(c.centre, c.radius), c.visible) << c.what;
}

}  // namespace
}  // namespace engine
