// Turns: Euler angles match the full z-x-y product whichever axes are zero, Rotate turns
// about the object's own axes, rotations stay unit length however many turns add up, and an
// unturned object's matrix is the general one to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "tests/support/EngineContent.h"

namespace engine {
namespace {

TEST(TransformTurnTest, MatchesTheFullProductForEveryMixOfZeroAxes) {
  // The first eight cases cover each combination of zero and non-zero axes; the rest add a
  // negative angle, a negative zero, and turns of 360 degrees and more.
  const glm::vec3 cases[] = {{0, 0, 0},    {0, 90, 0},    {30, 0, 0},  {0, 0, -45},
                             {10, 20, 0},  {0, 20, 30},   {10, 0, 30}, {10, 20, 30},
                             {-170, 5, 0}, {0, -0.0f, 0}, {360, 0, 0}, {0, 720.5f, 0}};
  for (const glm::vec3& degrees : cases) {
    const glm::vec3 r = glm::radians(degrees);
    // Read from the right: z is applied first, then x, then y.
    const glm::quat full = glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
                                          glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                          glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
    const glm::quat q = Transform::QuatFromEuler(degrees);
    // Components are compared directly, so the sign counts too, although q and -q are the same
    // rotation. A 360 degree turn about x must give w near -1, not 1.
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(q[i], full[i], 1e-6f) << degrees.x << "," << degrees.y << "," << degrees.z;
  }
}

// An unturned object's matrix is made without the rotation's product: it must be the
// product's result to the bit, zeros' signs included, whatever the scale.
TEST(TransformTurnTest, AnUnturnedMatrixIsTheGeneralProductToTheBit) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Object& o = runtime.CreateObject("Box");
  // Negative and zero scales matter because they decide the signs of the zeros: an off-diagonal 0
  // times -1 is -0.
  const glm::vec3 scales[] = {{1, 1, 1}, {2, 0.5f, 3}, {-1, 2, -0.25f}, {0, -0.0f, 1}};
  for (const glm::vec3& scale : scales) {
    o.transform().SetLocalPosition({1.5f, -2.0f, 40.25f});
    o.transform().SetLocalScale(scale);
    // The constructor takes w first, so this is the rotation that turns nothing.
    const glm::mat3 r = glm::mat3_cast(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    glm::mat4 expected(1.0f);
    for (int c = 0; c < 3; ++c)
      for (int row = 0; row < 3; ++row) expected[c][row] = r[c][row] * scale[c];
    expected[3] = glm::vec4(1.5f, -2.0f, 40.25f, 1.0f);
    const glm::mat4 made = o.transform().localToWorld();
    // Signs are checked apart because == treats 0 and -0 as equal; the comparison after the loops
    // covers the values.
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row)
        EXPECT_EQ(std::signbit(made[c][row]), std::signbit(expected[c][row]))
            << "scale " << scale.x << "," << scale.y << "," << scale.z << " at " << c << row;
    EXPECT_EQ(made, expected);
  }
}

TEST(TransformTurnTest, RotateTurnsAboutTheObjectsOwnAxes) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Object& o = runtime.CreateObject("Spinner");
  // Four turns of 22.5 degrees make 90 about y, which carries forward from +z to +x.
  for (int i = 0; i < 4; ++i) o.transform().Rotate(glm::vec3(0, 22.5f, 0));
  const glm::vec3 f = o.transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);
  EXPECT_NEAR(f.z, 0.0f, 1e-5f);
  // This tells own axes from world axes: forward now lies along the world's x axis, so a pitch
  // about that axis would leave it in place, while one about the turned x axis points it straight
  // down.
  o.transform().Rotate(glm::vec3(90, 0, 0));  // pitch about its own (turned) x axis
  EXPECT_NEAR(o.transform().forward().y, -1.0f, 1e-5f);
}

TEST(TransformTurnTest, ManySmallTurnsStayUnitAndAddUp) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Object& o = runtime.CreateObject("Spinner");
  constexpr int kTurns = 100000;
  // Each turn builds on the last stored rotation, so rounding errors would pile up in its length
  // if nothing held it at one. The total is 416 full turns (149760 degrees) and 240 more.
  for (int i = 0; i < kTurns; ++i) o.transform().Rotate(glm::vec3(0, 1.5f, 0));  // 150000 deg
  const glm::quat q = o.transform().localRotation();
  EXPECT_NEAR(glm::dot(q, q), 1.0f, 1e-6f);
  EXPECT_NEAR(o.transform().localEulerAngles().y, 240.0f, 0.05f);  // 150000 mod 360
}

TEST(TransformTurnTest, RotationsAreStoredAtUnitLength) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Object& o = runtime.CreateObject("Turned");
  // The zero quaternion has no length to divide by, so it needs its own answer. The factor 1.001
  // makes the squared length about 1.002, a small error that the 1e-6 tolerance still catches.
  const glm::quat cases[] = {{2.0f, 0.0f, 0.0f, 0.0f},  // long
                             {0.0f, 0.0f, 0.0f, 0.0f},  // none at all: no turn
                             glm::angleAxis(0.3f, glm::normalize(glm::vec3(1, 2, 3))) * 1.001f,
                             glm::angleAxis(1.2f, glm::vec3(0, 1, 0))};
  for (const glm::quat& q : cases) {
    o.transform().SetLocalRotation(q);
    const glm::quat stored = o.transform().localRotation();
    EXPECT_NEAR(glm::dot(stored, stored), 1.0f, 1e-6f);
  }
  // The object still holds the last case, about 68.75 degrees around y, so this shows that storing
  // keeps the turn as well as the length.
  EXPECT_NEAR(o.transform().localEulerAngles().y, glm::degrees(1.2f), 1e-3f);
}

TEST(TransformTurnTest, TurnsOfDifferentSizesInTurnEachTakeTheirOwn) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Object& a = runtime.CreateObject("A");
  Object& b = runtime.CreateObject("B");
  // Sizes repeat, change and come back, while a's constant 10 degrees run in between. A turn
  // wrongly carried over from the previous call, on either object, would show in one of the
  // results.
  const glm::vec3 steps[] = {{0, 10, 0}, {0, 10, 0}, {0, 20, 0}, {0, 10, 0}, {5, 0, 0}, {0, 10, 0}};
  glm::quat expected(1.0f, 0.0f, 0.0f, 0.0f);
  for (const glm::vec3& step : steps) {
    a.transform().Rotate(glm::vec3(0, 10, 0));
    b.transform().Rotate(step);
    const glm::vec3 r = glm::radians(step);
    // Each step is multiplied on the right because it turns about the object's own axes. The z
    // factor is left out since no step turns about z.
    expected = expected * glm::angleAxis(r.y, glm::vec3(0, 1, 0)) *
               glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  }
  EXPECT_NEAR(a.transform().localEulerAngles().y, 60.0f, 1e-3f);
  // The absolute value accepts q and -q, which are the same rotation; a dot product of one means
  // that the two agree.
  EXPECT_NEAR(std::abs(glm::dot(b.transform().localRotation(), glm::normalize(expected))), 1.0f,
              1e-6f);
}

}  // namespace
}  // namespace engine
