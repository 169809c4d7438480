// The inline gap from an upright capsule to an unturned box must give the general answer to
// the bit (a character's sweep steps on it, and the results must not depend on which path
// found them): the same gap, way out and nearest point, from every region around the box.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/physics/Shape.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {
namespace {

std::string Text(const glm::vec3& v) {
  return "(" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + ")";
}

void ExpectBits(float fast, float general, const std::string& what) {
  EXPECT_EQ(std::bit_cast<uint32_t>(fast), std::bit_cast<uint32_t>(general))
      << what << ": " << fast << " vs " << general;
}

TEST(UprightCapsuleTest, TheInlineFormGivesTheGeneralAnswerToTheBit) {
  // A ground tile far along the track, and a small obstacle at a lane's place.
  const Shape boxes[] = {
      Shape::Box({0.0f, -0.5f, 2005.0f}, glm::mat3(1.0f), {1.5f, 0.5f, 5.0f}),
      Shape::Box({-1.0f, 0.5f, 12.0f}, glm::mat3(1.0f), {0.4f, 0.5f, 0.4f}),
  };
  // Each coordinate below, on, just inside and beyond each face, in box half extents.
  const float spots[] = {-1.7f, -1.0f, -0.999f, -0.3f, 0.0f, 0.3f, 0.999f, 1.0f, 1.0001f, 1.7f};
  const float halfSegments[] = {0.0f, 0.2f, 0.5f, 3.0f};
  const float radii[] = {0.0f, 0.3f};
  for (const Shape& box : boxes)
    for (float sx : spots)
      for (float sy : spots)
        for (float sz : spots)
          for (float halfSegment : halfSegments)
            for (float radius : radii) {
              const glm::vec3 p = box.center + glm::vec3(sx, sy, sz) * (box.half + radius);
              const glm::vec3 up(0.0f, halfSegment, 0.0f);
              const Separation fast =
                  ShapeGeometry::UprightCapsuleToBox(p, halfSegment, radius, box);
              // With the face asked for, the answer comes the general way.
              const Separation general =
                  ShapeGeometry::CapsuleSeparation(p - up, p + up, radius, box, true);
              const std::string what = Text(p) + " half " + std::to_string(halfSegment) +
                                       " radius " + std::to_string(radius);
              ExpectBits(fast.distance, general.distance, what + " distance");
              for (int i = 0; i < 3; ++i) {
                ExpectBits(fast.normal[i], general.normal[i], what + " normal");
                ExpectBits(fast.point[i], general.point[i], what + " point");
              }
              EXPECT_EQ(fast.surface, fast.normal) << what;
              const Separation plain =
                  ShapeGeometry::CapsuleSeparation(p - up, p + up, radius, box, false);
              ExpectBits(plain.distance, general.distance, what + " without the face");
            }
}

TEST(UprightCapsuleTest, StandingOnATopFaceAndReachingIntoIt) {
  const Shape box = Shape::Box({0.0f, -0.5f, 0.0f}, glm::mat3(1.0f), {1.5f, 0.5f, 5.0f});
  const Separation resting =
      ShapeGeometry::UprightCapsuleToBox({0.2f, 1.0001f, 1.0f}, 0.5f, 0.5f, box);
  EXPECT_NEAR(resting.distance, 1e-4f, 1e-6f);
  EXPECT_EQ(resting.normal, glm::vec3(0, 1, 0));
  EXPECT_NEAR(resting.point.y, 0.0f, 1e-6f);
  const Separation sunk = ShapeGeometry::UprightCapsuleToBox({0.2f, 0.8f, 1.0f}, 0.5f, 0.5f, box);
  EXPECT_NEAR(sunk.distance, -0.2f, 1e-5f);
  EXPECT_EQ(sunk.normal, glm::vec3(0, 1, 0));
}

TEST(UprightCapsuleTest, TouchingASphereIsWhatTheGapSays) {
  // A runner's trigger capsule far along the track, and spheres all round it: beside, above,
  // below, exactly touching (in lanes a half apart), and crossing its core.
  const Shape capsules[] = {
      Shape::Capsule({0.0f, 0.25f, 2000.0f}, {0.0f, 0.75f, 2000.0f}, 0.25f),
      Shape::Capsule({-1.0f, 0.5f, 7.0f}, {-1.0f, 0.5f, 7.0f}, 0.4f),  // a sphere itself
      Shape::Capsule({0.5f, 0.0f, 3.0f}, {0.5f, 2.0f, 3.5f}, 0.3f),    // leaning
  };
  const float offsets[] = {-1.5f, -0.75f, -0.5f, -0.3f, 0.0f, 0.25f, 0.5f, 0.55f, 1.0f};
  const float radii[] = {0.0f, 0.25f, 0.3f};
  int touching = 0;
  int apart = 0;
  for (const Shape& capsule : capsules)
    for (float dx : offsets)
      for (float dy : offsets)
        for (float dz : offsets)
          for (float radius : radii) {
            const glm::vec3 at = capsule.center + glm::vec3(dx, dy * 2.0f, dz);
            const Shape sphere = Shape::Capsule(at, at, radius);
            const bool gap = ShapeGeometry::CapsuleSeparation(capsule.a, capsule.b, capsule.radius,
                                                              sphere, false)
                                 .distance <= 0.0f;
            EXPECT_EQ(ShapeGeometry::Overlap(capsule, sphere), gap) << Text(at) << " " << radius;
            EXPECT_EQ(ShapeGeometry::Overlap(sphere, capsule), gap) << Text(at) << " " << radius;
            (gap ? touching : apart) += 1;
          }
  EXPECT_GT(touching, 0);
  EXPECT_GT(apart, 0);
}

}  // namespace
}  // namespace engine
