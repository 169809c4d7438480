/*
 * Builds generated meshes by name and measures their geometry. A table of expected sizes drives
 * the main test, which takes each row at each detail level and goes over bounds, index limits,
 * normals and winding. The other tests build at the default detail and look at texture
 * coordinates, at the plane's mapping and at names that must give no mesh.
 */
#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

struct Extent {
  const char* name;
  glm::vec3 min, max;
};

// The sizes the factory promises (MeshFactory.h).
const Extent kExtents[] = {
    {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {"capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"torus", {-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}},
    {"plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    {"quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
};

TEST(MeshFactoryTest, EveryMeshHasItsSizeAndOutwardTrianglesAtEveryDetail) {
  // Ties the table to the factory: a shape added there without a row here fails at once instead of
  // going unmeasured.
  ASSERT_EQ(MeshFactory::Names().size(), std::size(kExtents));
  for (int detail = 0; detail <= MeshFactory::kCoarsest; ++detail)
    for (const auto& e : kExtents) {
      SCOPED_TRACE(std::string(e.name) + " at detail " + std::to_string(detail));
      auto mesh = MeshFactory::Build(e.name, detail);
      ASSERT_TRUE(mesh);
      // At most 65535 vertices means a highest index of 65534, so the indices fit in 16 bits.
      EXPECT_LT(mesh->vertices.size(), 65536u);
      ASSERT_FALSE(mesh->indices.empty());
      ASSERT_EQ(mesh->indices.size() % 3, 0u);
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh->bounds.min[axis], e.min[axis], 1e-4f);
        EXPECT_NEAR(mesh->bounds.max[axis], e.max[axis], 1e-4f);
      }
      for (const auto& v : mesh->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      int degenerate = 0;
      for (size_t i = 0; i < mesh->indices.size(); i += 3) {
        ASSERT_LT(mesh->indices[i + 2], mesh->vertices.size());
        const auto& a = mesh->vertices[mesh->indices[i]];
        const auto& b = mesh->vertices[mesh->indices[i + 1]];
        const auto& c = mesh->vertices[mesh->indices[i + 2]];
        const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product is as long as twice the triangle's area. With no area there is no
        // facing to compare, so such triangles skip the winding test and are counted, giving one
        // failure per mesh.
        if (glm::length(face) < 1e-9f) {
          ++degenerate;
          continue;
        }
        // Counter-clockwise seen from outside: the face turns the way its normals point.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
      }
      EXPECT_EQ(degenerate, 0);
    }
}

TEST(MeshFactoryTest, TextureCoordinatesLieWithinOneRepeat) {
  for (const auto& name : MeshFactory::Names()) {
    SCOPED_TRACE(name);
    auto mesh = MeshFactory::Build(name);
    ASSERT_TRUE(mesh);
    for (const auto& v : mesh->vertices) {
      EXPECT_GE(std::min(v.uv.x, v.uv.y), 0.0f);
      EXPECT_LE(std::max(v.uv.x, v.uv.y), 1.0f);
    }
  }
}

TEST(MeshFactoryTest, UnknownNamesBuildNothing) {
  EXPECT_FALSE(MeshFactory::Build("teapot"));
  EXPECT_FALSE(MeshFactory::Build(""));
  EXPECT_FALSE(MeshFactory::Build("Box"));  // names are exact
}

TEST(MeshFactoryTest, PlaneTextureRunsAlongXAndZ) {
  auto plane = MeshFactory::Build("plane");
  ASSERT_TRUE(plane);
  for (const auto& v : plane->vertices) {
    // The plane spans -5 to 5, so x = -5 gives u = 0, x = 0 gives 0.5 and x = 5 gives 1. v follows
    // z the same way, unflipped.
    EXPECT_NEAR(v.uv.x, (v.position.x + 5.0f) / 10.0f, 1e-5f);
    EXPECT_NEAR(v.uv.y, (v.position.z + 5.0f) / 10.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
