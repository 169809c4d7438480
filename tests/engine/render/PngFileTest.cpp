#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;

TEST(PngFileTest, WritesTheTopRowFirst) {
  TextureImage image(3, 2);
  image.Set(0, 0, {1, 0, 0, 1});  // bottom left: red
  image.Set(2, 1, {0, 0, 1, 1});  // top right: blue
  TempFolder folder("png");
  const auto file = folder / "rows.png";
  std::string error;
  ASSERT_TRUE(PngFile::Write(file, image, error)) << error;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // Row 0 of the file is the top row: blue at its right end; the bottom row starts red.
  EXPECT_EQ(pixels[(0 * 3 + 2) * 4 + 2], 255);
  EXPECT_EQ(pixels[(0 * 3 + 2) * 4 + 0], 0);
  EXPECT_EQ(pixels[(1 * 3 + 0) * 4 + 0], 255);
  EXPECT_EQ(pixels[(1 * 3 + 0) * 4 + 2], 0);
  stbi_image_free(pixels);
}

TEST(PngFileTest, AnUnwritablePlaceIsAnError) {
  TextureImage image(2, 2);
  std::string error;
  EXPECT_FALSE(PngFile::Write("/nonexistent-folder/shot.png", image, error));
  EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos);
  TempFolder folder("png");
  EXPECT_FALSE(PngFile::Write(folder / "empty.png", TextureImage(), error));
}

}  // namespace
}  // namespace engine
