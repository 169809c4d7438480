#include "engine/render/TextureFactory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

/// The texel at texture coordinates u, v (0..1).
glm::vec4 At(const TextureImage& image, float u, float v) {
  return image.Get(static_cast<int>(u * static_cast<float>(image.width)),
                   static_cast<int>(v * static_cast<float>(image.height)));
}

float Difference(const glm::vec4& a, const glm::vec4& b) {
  const glm::vec4 d = glm::abs(a - b);
  return std::max({d.r, d.g, d.b, d.a});
}

TEST(TextureFactoryTest, EveryTextureIsSquareAndRepeatsWithoutASeam) {
  for (const auto& name : TextureFactory::Names()) {
    SCOPED_TRACE(name);
    auto image = TextureFactory::Build(name);
    ASSERT_TRUE(image);
    const int size = name == "lanes" ? 512 : 256;
    ASSERT_EQ(image->width, size);
    ASSERT_EQ(image->height, size);
    ASSERT_EQ(image->rgba.size(), static_cast<size_t>(size * size * 4));
    // Across the wrap the picture changes no more than between neighbours inside it.
    const int mid = size / 2, last = size - 1;
    float worstInside = 0.0f, worstWrap = 0.0f;
    for (int i = 0; i < size; i += 3) {
      worstInside = std::max(worstInside, Difference(image->Get(mid - 1, i), image->Get(mid, i)));
      worstInside = std::max(worstInside, Difference(image->Get(i, mid - 1), image->Get(i, mid)));
      worstWrap = std::max(worstWrap, Difference(image->Get(last, i), image->Get(0, i)));
      worstWrap = std::max(worstWrap, Difference(image->Get(i, last), image->Get(i, 0)));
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
  EXPECT_LT(At(*lanes, 0.01f, 0.16f).a, 0.05f);
  EXPECT_LT(At(*lanes, 0.99f, 0.16f).a, 0.05f);
  EXPECT_GT(At(*lanes, 0.01f, 0.16f).r, 0.9f);
  // The middle of a lane is track: tinted.
  EXPECT_GT(At(*lanes, 0.17f, 0.16f).a, 0.95f);
  EXPECT_GT(At(*lanes, 0.5f, 0.16f).a, 0.95f);
  // The lane line at a third is dashed: there at one v, gone at another.
  EXPECT_LT(At(*lanes, 0.333f, 0.25f).a, 0.05f);
  EXPECT_GT(At(*lanes, 0.333f, 0.9f).a, 0.95f);
}

TEST(TextureFactoryTest, CheckerAlternatesEveryEighth) {
  auto checker = TextureFactory::Build("checker");
  ASSERT_TRUE(checker);
  EXPECT_GT(At(*checker, 0.0625f, 0.0625f).r - At(*checker, 0.1875f, 0.0625f).r, 0.15f);
  EXPECT_NEAR(At(*checker, 0.0625f, 0.0625f).r, At(*checker, 0.1875f, 0.1875f).r, 0.08f);
  // The flag's light squares are white: the tint does not reach them.
  auto flag = TextureFactory::Build("flag");
  ASSERT_TRUE(flag);
  EXPECT_GT(At(*flag, 0.0625f, 0.0625f).a, 0.95f);
  EXPECT_LT(At(*flag, 0.1875f, 0.0625f).a, 0.05f);
}

TEST(TextureFactoryTest, UnknownNamesPaintNothing) {
  EXPECT_FALSE(TextureFactory::Build("marble"));
  EXPECT_FALSE(TextureFactory::Build(""));
}

}  // namespace
}  // namespace engine
