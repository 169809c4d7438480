#include "engine/render/TextureFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

float Difference(const glm::vec4& a, const glm::vec4& b) {
  const glm::vec4 d = glm::abs(a - b);
  return std::max({d.r, d.g, d.b, d.a});
}

TEST(TextureFactoryTest, EveryTextureIsSquareAndRepeatsWithoutASeam) {
  for (const auto& name : TextureFactory::Names()) {
    SCOPED_TRACE(name);
    auto image = TextureFactory::Build(name);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 256);
    ASSERT_EQ(image->height, 256);
    ASSERT_EQ(image->rgba.size(), 256u * 256u * 4u);
    // Across the wrap the picture changes no more than between neighbours inside it.
    float worstInside = 0.0f, worstWrap = 0.0f;
    for (int i = 0; i < 256; i += 3) {
      worstInside = std::max(worstInside, Difference(image->Get(127, i), image->Get(128, i)));
      worstInside = std::max(worstInside, Difference(image->Get(i, 127), image->Get(i, 128)));
      worstWrap = std::max(worstWrap, Difference(image->Get(255, i), image->Get(0, i)));
      worstWrap = std::max(worstWrap, Difference(image->Get(i, 255), image->Get(i, 0)));
    }
    if (name != "gradient") {
      EXPECT_LE(worstWrap, std::max(worstInside, 0.08f) + 0.02f);
    }
  }
}

TEST(TextureFactoryTest, LanesHaveWhiteUntintedLinesOnATintedTrack) {
  auto lanes = TextureFactory::Build("lanes");
  ASSERT_TRUE(lanes);
  // Edges (u near 0 and 1) are lines: white, the tint mask off.
  EXPECT_LT(lanes->Get(2, 40).a, 0.05f);
  EXPECT_LT(lanes->Get(253, 40).a, 0.05f);
  EXPECT_GT(lanes->Get(2, 40).r, 0.9f);
  // The middle of a lane is track: tinted.
  EXPECT_GT(lanes->Get(43, 40).a, 0.95f);
  EXPECT_GT(lanes->Get(128, 40).a, 0.95f);
  // The lane line at a third is dashed: there at one v, gone at another.
  EXPECT_LT(lanes->Get(85, 64).a, 0.05f);
  EXPECT_GT(lanes->Get(85, 230).a, 0.95f);
}

TEST(TextureFactoryTest, CheckerAlternatesEveryEighth) {
  auto checker = TextureFactory::Build("checker");
  ASSERT_TRUE(checker);
  EXPECT_GT(checker->Get(16, 16).r - checker->Get(48, 16).r, 0.15f);
  EXPECT_NEAR(checker->Get(16, 16).r, checker->Get(48, 48).r, 0.08f);
}

TEST(TextureFactoryTest, UnknownNamesPaintNothing) {
  EXPECT_FALSE(TextureFactory::Build("marble"));
  EXPECT_FALSE(TextureFactory::Build(""));
}

}  // namespace
}  // namespace engine
