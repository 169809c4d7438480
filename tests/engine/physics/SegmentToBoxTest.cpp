// A segment along one of a box's axes takes a closed form; it must give what the piecewise
// search gives for any segment: the same gap, way out, nearest point and surface, beside
// faces, along edges, off corners, touching, reaching in and lying wholly inside.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/physics/Shape.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {
namespace {

constexpr float kNear = 1e-4f;

struct Case {
  glm::vec3 a;
  glm::vec3 b;
};

std::string Describe(const Case& c) {
  auto v = [](const glm::vec3& p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
  };
  return v(c.a) + "-" + v(c.b);
}

void ExpectSame(const Separation& fast, const Separation& general, const std::string& what) {
  EXPECT_NEAR(fast.distance, general.distance, kNear) << what;
  // A segment that only grazes the box has no settled way out: the gap decides there.
  if (general.distance <= 1e-3f && general.distance >= -1e-3f) return;
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(fast.normal[i], general.normal[i], kNear) << what << " normal " << i;
    EXPECT_NEAR(fast.point[i], general.point[i], kNear) << what << " point " << i;
    EXPECT_NEAR(fast.surface[i], general.surface[i], kNear) << what << " surface " << i;
  }
}

/// Segments along `axis` of the box's frame, from every region around the box: each
/// coordinate below, on, just inside and beyond each face, and lengths from a point to
/// ones that pass right through, in both directions.
std::vector<Case> AlongAxis(const Shape& box, int axis) {
  std::vector<Case> cases;
  const glm::vec3& h = box.half;
  const float spots[] = {-1.7f, -1.0f, -0.8f, 0.0f, 0.8f, 1.0f, 1.7f};
  const float lengths[] = {0.0f, 0.3f, 1.2f, 5.0f, -0.3f, -1.2f, -5.0f};
  for (float sx : spots)
    for (float sy : spots)
      for (float sz : spots)
        for (float length : lengths) {
          const glm::vec3 local(sx * h.x, sy * h.y, sz * h.z);
          glm::vec3 along(0.0f);
          along[axis] = length;
          cases.push_back({box.center + box.axes * local, box.center + box.axes * (local + along)});
        }
  return cases;
}

TEST(SegmentToBoxTest, TheClosedFormMatchesTheGeneralSearchAroundAnUnturnedBox) {
  const Shape box = Shape::Box({1.0f, -2.0f, 30.0f}, glm::mat3(1.0f), {1.5f, 0.5f, 5.0f});
  for (int axis = 0; axis < 3; ++axis)
    for (const Case& c : AlongAxis(box, axis))
      ExpectSame(ShapeGeometry::SegmentToBox(c.a, c.b, box),
                 ShapeGeometry::SegmentToBoxGeneral(c.a, c.b, box),
                 "axis " + std::to_string(axis) + " " + Describe(c));
}

TEST(SegmentToBoxTest, TheClosedFormMatchesTheGeneralSearchAroundAQuarterTurnedBox) {
  // Axes written out exactly: an upright segment stays along one of them in the box's frame.
  const glm::mat3 quarter(glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0));
  const Shape box = Shape::Box({-4.0f, 0.5f, 2.0f}, quarter, {0.4f, 1.0f, 2.0f});
  for (const Case& c : AlongAxis(box, 1))
    ExpectSame(ShapeGeometry::SegmentToBox(c.a, c.b, box),
               ShapeGeometry::SegmentToBoxGeneral(c.a, c.b, box), Describe(c));
}

TEST(SegmentToBoxTest, NamedPlacesGiveTheirExpectedAnswers) {
  const Shape box = Shape::Box({0.0f, 0.0f, 0.0f}, glm::mat3(1.0f), {1.0f, 1.0f, 1.0f});
  struct Named {
    const char* what;
    Case segment;
    float distance;
    glm::vec3 normal;
    glm::vec3 surface;
  };
  const Named cases[] = {
      {"standing on the top face",
       {{0.2f, 1.5f, 0.3f}, {0.2f, 2.5f, 0.3f}},
       0.5f,
       {0, 1, 0},
       {0, 1, 0}},
      {"beside an edge",
       {{2.0f, 0.2f, 2.0f}, {2.0f, 3.0f, 2.0f}},
       std::sqrt(2.0f),
       {std::sqrt(0.5f), 0, std::sqrt(0.5f)},
       {1, 0, 0}},
      {"over a corner",
       {{2.0f, 3.0f, -3.0f}, {2.0f, 5.0f, -3.0f}},
       3.0f,
       glm::normalize(glm::vec3(1, 2, -2)),
       {0, 1, 0}},
      {"a point off a face",
       {{0.0f, 0.0f, -1.25f}, {0.0f, 0.0f, -1.25f}},
       0.25f,
       {0, 0, -1},
       {0, 0, -1}},
      {"reaching down into the top",
       {{0.0f, 0.5f, 0.0f}, {0.0f, 3.0f, 0.0f}},
       -0.5f,
       {0, 1, 0},
       {0, 1, 0}},
      {"wholly inside, nearest the side",
       {{0.9f, -0.2f, 0.0f}, {0.9f, 0.2f, 0.0f}},
       -0.1f,
       {1, 0, 0},
       {1, 0, 0}},
      {"right through, top to bottom",
       {{0.5f, -3.0f, 0.0f}, {0.5f, 3.0f, 0.0f}},
       -0.5f,
       {1, 0, 0},
       {1, 0, 0}},
  };
  for (const Named& n : cases) {
    const Separation s = ShapeGeometry::SegmentToBox(n.segment.a, n.segment.b, box);
    EXPECT_NEAR(s.distance, n.distance, 1e-5f) << n.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(s.normal[i], n.normal[i], 1e-5f) << n.what;
      EXPECT_NEAR(s.surface[i], n.surface[i], 1e-5f) << n.what;
    }
    ExpectSame(s, ShapeGeometry::SegmentToBoxGeneral(n.segment.a, n.segment.b, box), n.what);
  }
}

TEST(SegmentToBoxTest, ASlantedSegmentStillTakesTheGeneralSearch) {
  const Shape box = Shape::Box({0.0f, 0.0f, 0.0f}, glm::mat3(1.0f), {1.0f, 1.0f, 1.0f});
  const glm::vec3 a(2.0f, 2.0f, 0.0f);
  const glm::vec3 b(3.0f, -2.0f, 0.5f);
  const Separation fast = ShapeGeometry::SegmentToBox(a, b, box);
  const Separation general = ShapeGeometry::SegmentToBoxGeneral(a, b, box);
  EXPECT_EQ(fast.distance, general.distance);
  EXPECT_EQ(fast.point, general.point);
  // Nearest at t = 6/34, off the edge where the +x and +y faces meet.
  const float t = 6.0f / 34.0f;
  EXPECT_NEAR(fast.distance, std::hypot(1.0f + t, 1.0f - 4.0f * t), 1e-5f);
}

}  // namespace
}  // namespace engine
