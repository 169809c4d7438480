// The collide-and-slide solver on its own: what a slide that stops on a floor and runs on
// knows about the floor must be what the gaps say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CharacterMotion.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {
namespace {

constexpr float kHalfSegment = 0.5f;
constexpr float kRadius = 0.5f;
constexpr float kCosSlope = 0.70710677f;  // 45 degrees
// The capsule's bottom rests at y = -1, a resting gap above the floor tiles' tops.
constexpr float kTop = -1.0f - CharacterMotion::kGap;

CharacterMotion::Obstacle Box(const glm::vec3& center, const glm::vec3& half) {
  CharacterMotion::Obstacle o;
  o.shape = Shape::Box(center, glm::mat3(1.0f), half);
  return o;
}

// Two floor tiles meeting at z = 5 (the second a hair lower), a wall across at z = 8 and a
// post beside the first tile.
std::vector<CharacterMotion::Obstacle> Course() {
  return {Box({0.0f, kTop - 0.5f, 0.0f}, {1.5f, 0.5f, 5.0f}),
          Box({0.0f, kTop - 0.5f - 1e-3f, 10.0f}, {1.5f, 0.5f, 5.0f}),
          Box({0.0f, 0.0f, 9.0f}, {1.5f, 3.0f, 1.0f}), Box({2.5f, 0.0f, 2.0f}, {0.5f, 3.0f, 0.5f})};
}

struct SlideCase {
  const char* name;
  glm::vec3 from;
  glm::vec3 motion;
};

class SlideOnTiles : public ::testing::TestWithParam<SlideCase> {};

TEST_P(SlideOnTiles, GroundedAfterASlideIsWhatTheGapsSayAndNothingIsEntered) {
  const SlideCase c = GetParam();
  std::vector<CharacterMotion::Obstacle> obstacles = Course();
  const CharacterMotion solver(obstacles, kHalfSegment, kRadius, kCosSlope);
  glm::vec3 p = c.from;
  std::vector<CharacterMotion::Contact> contacts;
  solver.Slide(p, c.motion, contacts);

  // A solver made afresh knows nothing of the slide and asks every gap.
  std::vector<CharacterMotion::Obstacle> again = Course();
  const CharacterMotion fresh(again, kHalfSegment, kRadius, kCosSlope);
  glm::vec3 surface(0.0f);
  EXPECT_EQ(solver.Grounded(p), fresh.Grounded(p, &surface)) << c.name;

  const glm::vec3 up(0.0f, kHalfSegment, 0.0f);
  for (const auto& o : obstacles) {
    const Separation s = ShapeGeometry::CapsuleSeparation(p - up, p + up, kRadius, o.shape);
    EXPECT_GE(s.distance, CharacterMotion::kGap * 0.5f) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SlideOnTiles,
    ::testing::Values(SlideCase{"RunsOnPressingDown", {0, 0, 0}, {0.0f, -0.1f, 0.3f}},
                      SlideCase{"RunsAcrossToTheEdge", {1.0f, 0, 0}, {0.5f, -0.1f, 0.0f}},
                      SlideCase{"RunsOffTheSideEdge", {1.2f, 0, 0}, {0.6f, -0.1f, 0.0f}},
                      SlideCase{"RunsOffTheSideBeyondReach", {1.2f, 0, 0}, {1.5f, -0.1f, 0.0f}},
                      SlideCase{
                          "CrossesTheSeamOntoTheLowerTile", {0, 0, 4.8f}, {0.0f, -0.1f, 0.4f}},
                      SlideCase{"RunsIntoTheWall", {0, 0, 6.5f}, {0.0f, -0.1f, 1.5f}},
                      SlideCase{"RunsIntoThePostAtAnAngle", {1.0f, 0, 1.5f}, {1.2f, -0.1f, 0.3f}},
                      SlideCase{"LandsFromAbove", {0, 0.4f, 0}, {0.1f, -0.6f, 0.2f}},
                      SlideCase{"LandsOnTheEdge", {1.7f, 0.4f, 0}, {0.1f, -0.6f, 0.0f}},
                      SlideCase{"JumpsUp", {0, 0, 0}, {0.0f, 0.3f, 0.2f}},
                      SlideCase{"StandsStill", {0, 0, 0}, {0.0f, -0.1f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterMotionTest, AFloorMetFirstStillLetsTheWallAheadStopTheSlide) {
  std::vector<CharacterMotion::Obstacle> obstacles = Course();
  const CharacterMotion solver(obstacles, kHalfSegment, kRadius, kCosSlope);
  glm::vec3 p(0.0f, 0.0f, 6.5f);
  std::vector<CharacterMotion::Contact> contacts;
  const CollisionFlags flags = solver.Slide(p, glm::vec3(0.0f, -0.5f, 3.0f), contacts);
  EXPECT_TRUE((flags & CollisionFlags::Below) != CollisionFlags::None);
  EXPECT_TRUE((flags & CollisionFlags::Sides) != CollisionFlags::None);
  // Stopped a resting gap before the wall's face at z = 8, and on the lower tile.
  EXPECT_NEAR(p.z, 8.0f - kRadius - CharacterMotion::kGap, 1e-4f);
  EXPECT_NEAR(p.y, -1e-3f, 2e-4f);
  EXPECT_TRUE(solver.Grounded(p));
}

}  // namespace
}  // namespace engine
