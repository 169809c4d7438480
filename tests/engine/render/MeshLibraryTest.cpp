// Detail levels of the generated meshes: coarser where it cannot show, never for flat ones.
#include "engine/render/MeshLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

TEST(MeshLibraryTest, RoundMeshesGetCoarserLevelsWithTheSameBounds) {
  for (const std::string name : {"sphere", "cylinder", "capsule", "cone", "torus"}) {
    SCOPED_TRACE(name);
    MeshLibrary library;
    const int full = library.Find(name);
    ASSERT_GE(full, 0);
    size_t previous = library.mesh(full).indices.size();
    for (int level = 1; level <= MeshFactory::kCoarsest; ++level) {
      const int coarse = library.Detail(full, level);
      ASSERT_NE(coarse, full);
      EXPECT_LT(library.mesh(coarse).indices.size(), previous);
      previous = library.mesh(coarse).indices.size();
      // Culling goes by the full mesh's sphere, at every level.
      EXPECT_EQ(library.centre(coarse), library.centre(full));
      EXPECT_EQ(library.radius(coarse), library.radius(full));
      // Asked again, from either id, the same one.
      EXPECT_EQ(library.Detail(full, level), coarse);
      EXPECT_EQ(library.Detail(coarse, level), coarse);
    }
    EXPECT_EQ(library.Detail(library.Detail(full, 2), 0), full);
  }
}

TEST(MeshLibraryTest, FlatMeshesAndOutOfRangeLevelsKeepWhatThereIs) {
  MeshLibrary library;
  for (const std::string name : {"box", "plane", "quad"}) {
    const int id = library.Find(name);
    for (int level = 0; level <= MeshFactory::kCoarsest; ++level)
      EXPECT_EQ(library.Detail(id, level), id) << name;
  }
  const int sphere = library.Find("sphere");
  EXPECT_EQ(library.Detail(sphere, -3), sphere);
  EXPECT_EQ(library.Detail(sphere, 99), library.Detail(sphere, MeshFactory::kCoarsest));
}

TEST(MeshLibraryTest, ALevelIsPickedOnlyWhereItsOutlineMissesByLessThanAPixel) {
  // An n-sided circle of r pixels misses the true one by r (1 - cos(pi / n)).
  auto miss = [](float r, int level) {
    const int sides = 32 >> level;
    return r * (1.0f - std::cos(3.14159265f / static_cast<float>(sides)));
  };
  for (float r : {0.5f, 4.0f, 12.0f, 13.5f, 30.0f, 51.0f, 60.0f, 400.0f}) {
    const int level = MeshLibrary::DetailFor(r);
    // The full mesh is as round as it gets, however large; a coarser one is only ever
    // picked while it looks the same.
    if (level > 0) {
      EXPECT_LE(miss(r, level), 1.0f) << r << " pixels";
    }
    if (level < MeshFactory::kCoarsest) {
      EXPECT_GT(miss(r, level + 1), 0.9f) << r << " pixels";
    }
  }
  EXPECT_EQ(MeshLibrary::DetailFor(2.0f), MeshFactory::kCoarsest);
  EXPECT_EQ(MeshLibrary::DetailFor(1000.0f), 0);
}

}  // namespace
}  // namespace engine
