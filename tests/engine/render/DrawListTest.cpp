#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

/// A camera at the origin looking down +z, and renderers placed by the test.
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() : runtime(rendertest::Config()) {
    Object& eye = runtime.CreateObject("Eye");
    camera = eye.AddComponent<Camera>();
    camera->farClip = 200.0f;
  }

  MeshRenderer& Add(const glm::vec3& at, const std::string& mesh = "box") {
    Object& o = runtime.CreateObject("R" + std::to_string(count++));
    o.transform().SetPosition(at);
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    return *r;
  }

  void BuildList(float maxDistance = 1000.0f) {
    const glm::mat4 vp = camera->projectionMatrix(540.0f / 960.0f) * camera->viewMatrix();
    list.Build(RenderRegistry::Of(runtime).renderers(), vp, camera->transform().position(),
               maxDistance);
  }

  LogCapture log;
  Runtime runtime;
  Camera* camera = nullptr;
  DrawList list;
  int count = 0;
};

TEST_F(DrawListTest, OneGroupHoldsAnyNumberOfLikeRenderers) {
  for (int i = 0; i < 500; ++i) {
    MeshRenderer& r =
        Add({static_cast<float>(i % 5) - 2.0f, 0.0f, 5.0f + static_cast<float>(i) * 0.3f});
    r.material().color = glm::vec4(static_cast<float>(i % 7) / 7.0f, 0.5f, 0.5f, 1.0f);
    r.material().mainTextureOffset = glm::vec2(static_cast<float>(i), 0.0f);
  }
  BuildList();
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].count, 500u);
  EXPECT_EQ(list.visibleCount(), 500u);
  // Colour and texture placement travel with each instance.
  EXPECT_FLOAT_EQ(list.instances()[3].uvTransform.x, 3.0f);
}

TEST_F(DrawListTest, GroupsSplitByMeshTextureTransparencyAndShadows) {
  Add({0, 0, 5});
  Add({0, 0, 6});
  Add({0, 0, 7}, "sphere");
  Add({0, 0, 8}).material().mainTexture = "checker";
  Add({0, 0, 9}).castShadows = false;
  Add({0, 0, 10}).material().color.a = 0.5f;
  BuildList();
  ASSERT_EQ(list.batches().size(), 5u);
  size_t total = 0;
  for (const auto& b : list.batches()) total += b.count;
  EXPECT_EQ(total, 6u);
  // See-through last, and it casts no shadow.
  EXPECT_TRUE(list.batches().back().transparent);
  EXPECT_FALSE(list.batches().back().castsShadows);
  for (size_t i = 0; i + 1 < list.batches().size(); ++i)
    EXPECT_FALSE(list.batches()[i].transparent);
}

TEST_F(DrawListTest, SeeThroughInstancesDrawFarToNear) {
  for (float z : {8.0f, 30.0f, 15.0f}) Add({0, 0, z}).material().color.a = 0.5f;
  BuildList();
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_FLOAT_EQ(list.instances()[0].model[3].z, 30.0f);
  EXPECT_FLOAT_EQ(list.instances()[1].model[3].z, 15.0f);
  EXPECT_FLOAT_EQ(list.instances()[2].model[3].z, 8.0f);
}

TEST_F(DrawListTest, SolidThingsDrawNearToFarGroupByGroup) {
  for (float z : {40.0f, 10.0f, 25.0f}) Add({0, 0, z}, "sphere");
  Add({0, 0, 5});  // a box, nearer than every sphere
  BuildList();
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.instances()[0].model[3].z, 5.0f);
  EXPECT_EQ(list.instances()[1].model[3].z, 10.0f);
  EXPECT_EQ(list.instances()[2].model[3].z, 25.0f);
  EXPECT_EQ(list.instances()[3].model[3].z, 40.0f);
}

TEST_F(DrawListTest, CullsWhatIsBehindOutsideOrBeyondReach) {
  Add({0, 0, 10});    // seen
  Add({0, 0, -10});   // behind the camera
  Add({300, 0, 10});  // far off to the side
  Add({0, 0, 150});   // beyond the fog's end
  MeshRenderer& big = Add({0, 0, -2});
  big.transform().SetLocalScale(glm::vec3(10.0f));  // behind, but reaches into view
  BuildList(100.0f);
  EXPECT_EQ(list.visibleCount(), 2u);
  EXPECT_EQ(list.culledCount(), 3u);
}

TEST_F(DrawListTest, FollowsMovesAndSkipsHiddenOrUnknownMeshes) {
  MeshRenderer& r = Add({0, 0, 10});
  BuildList();
  ASSERT_EQ(list.visibleCount(), 1u);
  r.transform().SetPosition({1, 2, 12});
  BuildList();
  EXPECT_EQ(glm::vec3(list.instances()[0].model[3]), glm::vec3(1, 2, 12));
  // A parent's move reaches the child's matrix too.
  Object& parent = runtime.CreateObject("Parent");
  r.object().SetParent(&parent);
  parent.transform().SetPosition({0, 0, 5});
  BuildList();
  EXPECT_EQ(glm::vec3(list.instances()[0].model[3]), glm::vec3(1, 2, 17));

  r.object().SetActive(false);
  BuildList();
  EXPECT_EQ(list.visibleCount(), 0u);
  r.object().SetActive(true);
  r.mesh = "teapot";
  BuildList();
  EXPECT_EQ(list.visibleCount(), 0u);
  r.mesh = "sphere";
  BuildList();
  EXPECT_EQ(list.visibleCount(), 1u);
}

TEST_F(DrawListTest, ScaledRenderersCullByTheirScaledSize) {
  MeshRenderer& track = Add({0, 0, -40}, "plane");
  track.transform().SetLocalScale({0.3f, 1.0f, 10.0f});  // 3 wide, 100 long: reaches z = 10
  BuildList();
  EXPECT_EQ(list.visibleCount(), 1u);
}

/// A box of light 20 units wide around the origin, looking straight down.
glm::mat4 LightBox() {
  return glm::ortho(-10.0f, 10.0f, -10.0f, 10.0f, -50.0f, 50.0f) *
         glm::lookAt(glm::vec3(0.0f), glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
}

TEST_F(DrawListTest, ShadowCastersAreTheSolidOnesInTheLightsBoxSeenOrNot) {
  Add({0, 0, 5});                             // seen, in the box
  Add({-8, 0, -5});                           // behind the eye, in the box
  Add({0, 0, 60});                            // seen, beyond the box
  Add({2, 0, 6}).castShadows = false;         // seen, casts none
  Add({-2, 0, 6}).material().color.a = 0.5f;  // see-through: casts none
  Add({1, 0, 7}, "sphere");                   // a second mesh, a second group
  const glm::mat4 light = LightBox();
  const glm::mat4 vp = camera->projectionMatrix(540.0f / 960.0f) * camera->viewMatrix();
  list.Build(RenderRegistry::Of(runtime).renderers(), vp, glm::vec3(0.0f), 1000.0f, &light);
  EXPECT_EQ(list.visibleCount(), 5u);
  EXPECT_EQ(list.shadowCasterCount(), 3u);
  ASSERT_EQ(list.shadowBatches().size(), 2u);
  size_t total = 0;
  for (const auto& b : list.shadowBatches()) {
    EXPECT_TRUE(b.castsShadows);
    EXPECT_GE(b.first, list.visibleCount());  // after the seen ones, in the same buffer
    total += b.count;
  }
  EXPECT_EQ(total, 3u);
  EXPECT_EQ(list.instances().size(), list.visibleCount() + list.shadowCasterCount());

  BuildList();  // no light: no casters, and nothing left over from before
  EXPECT_TRUE(list.shadowBatches().empty());
  EXPECT_EQ(list.shadowCasterCount(), 0u);
}

TEST_F(DrawListTest, FarRoundRenderersUseCoarserMeshesOnlyWhenAsked) {
  Add({0, 0, 3}, "sphere");
  Add({0, 0, 150}, "sphere");
  Add({0, 0, 150}, "box");
  BuildList();
  EXPECT_EQ(list.batches().size(), 2u);  // one sphere group, one box group

  list.SetDetail(960.0f * 0.5f / std::tan(glm::radians(30.0f)), 0.0f);
  BuildList();
  // Near: the full sphere; far, a few pixels across: a coarser one, its own group.
  ASSERT_EQ(list.batches().size(), 3u);
  size_t nearTriangles = 0, farTriangles = 0;
  for (const auto& b : list.batches()) {
    const glm::vec3 at(list.instances()[b.first].model[3]);
    const size_t triangles = list.meshes().mesh(b.mesh).indices.size();
    if (at.z < 10.0f) nearTriangles = triangles;
    if (at.z > 100.0f && b.mesh != list.meshes().Find("box")) farTriangles = triangles;
  }
  EXPECT_EQ(nearTriangles, list.meshes().mesh(list.meshes().Find("sphere")).indices.size());
  EXPECT_GT(farTriangles, 0u);
  EXPECT_LT(farTriangles * 4, nearTriangles);
}

}  // namespace
}  // namespace engine
