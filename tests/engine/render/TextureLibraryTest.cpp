#include "engine/render/TextureLibrary.h"

#include <gtest/gtest.h>

#include "engine/render/TextureFactory.h"

namespace engine {
namespace {

TEST(TextureLibraryTest, KnownNamesGetOneIdEachAndPaintAsTheFactoryDoes) {
  TextureLibrary library;
  const int lanes = library.Find("lanes");
  const int grass = library.Find("grass");
  ASSERT_GE(lanes, 0);
  ASSERT_GE(grass, 0);
  EXPECT_NE(lanes, grass);
  EXPECT_EQ(library.Find("lanes"), lanes);
  EXPECT_EQ(library.name(lanes), "lanes");
  // Painted afresh for every upload, the same each time: a new context gets the same picture.
  const TextureImage first = library.Paint(lanes);
  const TextureImage again = library.Paint(lanes);
  const auto expected = TextureFactory::Build("lanes");
  ASSERT_TRUE(expected);
  EXPECT_EQ(first.width, expected->width);
  EXPECT_EQ(first.rgba, expected->rgba);
  EXPECT_EQ(again.rgba, expected->rgba);
}

TEST(TextureLibraryTest, NoNameOrAnUnknownOneHasNoTexture) {
  TextureLibrary library;
  for (const char* name : {"", "marble", "Lanes", "lanes "}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(library.Find(name), -1);
    EXPECT_EQ(library.Find(name), -1);
  }
  EXPECT_EQ(library.count(), 0);
}

}  // namespace
}  // namespace engine
