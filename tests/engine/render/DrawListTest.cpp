#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
