/*
 * Fits a light's shadow map to the part of the view that receives shadows and checks the resulting
 * matrix. Helpers build a camera from angles, work out the corners of its slice and read the map's
 * size back from the matrix. The tests then require that the slice is covered, that the size does
 * not depend on where the camera looks, and that camera movement shifts the map in whole texels.
 */
#include "engine/render/ShadowMap.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace {

constexpr int kMapSize = 2048;

/// A camera at `eye` turned by pitch (positive looks down) and yaw, in degrees.
ShadowView ViewAt(glm::vec3 eye, float pitch, float yaw) {
  // The right-hand factor applies first: pitch about x, then yaw about the world's y, so the view
  // never rolls. A pitch of 90 turns (0, 0, 1) into (0, -1, 0).
  const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
  ShadowView v;
  v.eye = eye;
  v.forward = turn * glm::vec3(0, 0, 1);
  v.right = turn * glm::vec3(1, 0, 0);
  v.up = turn * glm::vec3(0, 1, 0);
  v.verticalFov = glm::radians(55.0f);
  v.aspect = 540.0f / 960.0f;
  v.nearClip = 0.3f;
  v.distance = 35.0f;
  return v;
}

std::array<glm::vec3, 8> SliceCorners(const ShadowView& v) {
  std::array<glm::vec3, 8> corners;
  const float depths[2] = {v.nearClip, v.distance};
  for (int d = 0; d < 2; ++d) {
    // Half-sizes grow with depth: at 35, h is about 18.2 and w about 10.2. Below, bit 0 of i picks
    // left or right and bit 1 bottom or top.
    const float h = std::tan(v.verticalFov * 0.5f) * depths[d], w = h * v.aspect;
    for (int i = 0; i < 4; ++i)
      corners[static_cast<size_t>(d * 4 + i)] =
          v.eye + v.forward * depths[d] + v.right * (i & 1 ? w : -w) + v.up * (i & 2 ? h : -h);
  }
  return corners;
}

/// Half the width of the square the map covers, in world units.
float HalfWidth(const glm::mat4& m) {
  // glm indexes by column first, so this is the matrix's top row: clip x gained per world unit.
  // Clip x runs 1 from centre to edge; a row of length 0.05 means a half width of 20.
  return 1.0f / glm::length(glm::vec3(m[0][0], m[1][0], m[2][0]));
}

TEST(ShadowMapTest, CoversTheSliceWithTheSameBoxWhereverTheCameraLooks) {
  struct Light {
    const char* what;
    glm::vec3 direction;
  };
  // Straight down is parallel to the y axis, where a basis built from that axis as up would
  // collapse; the finite test below catches it.
  const Light lights[] = {
      {"the menu's sun", {-0.38f, -0.77f, 0.51f}},
      {"straight down", {0, -1, 0}},
      {"low over the horizon", {0.2f, -0.05f, 1.0f}},
  };
  // At and just above the horizon are the views where the slice reaches furthest.
  const float pitches[] = {-90.0f, -30.0f, -4.0f, -0.5f, 0.0f, 0.5f, 8.0f, 45.0f, 90.0f};
  const float yaws[] = {0.0f, -12.0f, 135.0f};
  for (const auto& light : lights) {
    float width = -1.0f;
    for (float pitch : pitches) {
      for (float yaw : yaws) {
        SCOPED_TRACE(std::string(light.what) + ", pitch " + std::to_string(pitch) + ", yaw " +
                     std::to_string(yaw));
        const ShadowView view = ViewAt({0.8f, 1.05f, -3.4f}, pitch, yaw);
        const glm::mat4 m = ShadowMap::Fit(view, light.direction, kMapSize);
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(m[c][r]));
        const float half = HalfWidth(m);
        // The first camera sets the width for this light and the rest must match it. A size that
        // changed as the camera turned would change the texel size and make shadow edges shimmer.
        if (width < 0.0f) width = half;
        EXPECT_FLOAT_EQ(half, width);
        EXPECT_LT(half, view.distance);
        // Every corner of the slice is in the map, give or take the snap to whole texels.
        const float edge = 1.0f + 2.0f * 2.0f / kMapSize;
        // A texel is 2 / 2048 in clip units, so the edge allows two texels, about 1.002. Depth is
        // not snapped and gets only a rounding tolerance.
        for (const glm::vec3& p : SliceCorners(view)) {
          const glm::vec4 clip = m * glm::vec4(p, 1.0f);
          EXPECT_FLOAT_EQ(clip.w, 1.0f);
          EXPECT_LE(std::abs(clip.x), edge);
          EXPECT_LE(std::abs(clip.y), edge);
          EXPECT_LE(std::abs(clip.z), 1.0f + 1e-4f);
        }
      }
    }
  }
}

TEST(ShadowMapTest, ACameraThatMovesMovesTheMapByWholeTexels) {
  const glm::vec3 light(-0.38f, -0.77f, 0.51f);
  const glm::mat4 before = ShadowMap::Fit(ViewAt({0, 1, 0}, 10.0f, 0.0f), light, kMapSize);
  const glm::vec4 fixedPoint(3.0f, 0.0f, 12.0f, 1.0f);
  for (float step : {0.013f, 0.27f, 1.9f}) {
    SCOPED_TRACE(step);
    const glm::mat4 after =
        ShadowMap::Fit(ViewAt({step, 1, step * 2.0f}, 10.0f, 0.0f), light, kMapSize);
    const glm::vec2 moved = glm::vec2(after * fixedPoint) - glm::vec2(before * fixedPoint);
    // Clip space is 2 wide across 2048 texels, hence 1024 texels per unit. A fractional shift
    // would make the shadows of still objects crawl.
    const glm::vec2 texels = moved * (kMapSize / 2.0f);
    EXPECT_NEAR(texels.x, std::round(texels.x), 0.02f);
    EXPECT_NEAR(texels.y, std::round(texels.y), 0.02f);
  }
}

}  // namespace
}  // namespace engine
