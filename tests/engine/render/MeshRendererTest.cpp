/*
 * Loads small JSON scenes into a runtime and follows MeshRenderer components from there. Scene
 * fields must end up in the component's material, where game code can change them and copies pick
 * them up. The RenderRegistry of the same runtime must list just the renderers and lights that are
 * showing, through hiding, disabling, destruction and scene loads. Bad mesh or texture names show
 * up in the captured log.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/RenderRegistry.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

class MeshRendererTest : public ::testing::Test {
 protected:
  MeshRendererTest() : runtime(rendertest::Config()) {}
  // Declared before the runtime, so it is constructed first and destroyed last, and is there for
  // the runtime's whole life.
  LogCapture log;
  Runtime runtime;
};

TEST_F(MeshRendererTest, SceneFieldsFillTheMaterial) {
  rendertest::Build(runtime, R"({"objects": [
    {"name": "Track", "components": [{"type": "MeshRenderer", "mesh": "plane",
      "color": [0.2, 0.4, 0.6, 1], "texture": "lanes", "textureOffset": [0, 0.5],
      "textureScale": [1, 20], "emission": 0.25, "specular": 0.8, "castShadows": false}]}
  ]})");
  const auto& r = *runtime.Find("Track")->GetComponent<MeshRenderer>();
  EXPECT_EQ(r.mesh, "plane");
  EXPECT_FALSE(r.castShadows);
  EXPECT_EQ(r.material().color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(r.material().mainTexture, "lanes");
  EXPECT_EQ(r.material().mainTextureOffset, glm::vec2(0.0f, 0.5f));
  EXPECT_EQ(r.material().mainTextureScale, glm::vec2(1.0f, 20.0f));
  EXPECT_FLOAT_EQ(r.material().emission, 0.25f);
  EXPECT_FLOAT_EQ(r.material().specular, 0.8f);
  // Both complaints, about a mesh and about a texture, contain this text, so one search rules out
  // either.
  EXPECT_FALSE(log.Contains("MeshRenderer has no"));
}

TEST_F(MeshRendererTest, CopiesKeepTheMaterialAndJoinTheDrawing) {
  rendertest::Build(runtime, R"({"objects": [
    {"name": "Coin", "components": [{"type": "MeshRenderer", "mesh": "cylinder",
      "color": [1, 0.8, 0, 1], "texture": "dots"}]}
  ]})");
  Object& original = *runtime.Find("Coin");
  // Changed after loading and absent from the scene text, so the copy can only get this offset
  // from the live material.
  original.GetComponent<MeshRenderer>()->material().mainTextureOffset = {0.5f, 0.0f};
  Object& copy = runtime.Instantiate(original);
  const auto& r = *copy.GetComponent<MeshRenderer>();
  EXPECT_EQ(r.mesh, "cylinder");
  EXPECT_EQ(r.material().color, glm::vec4(1.0f, 0.8f, 0.0f, 1.0f));
  EXPECT_EQ(r.material().mainTexture, "dots");
  EXPECT_EQ(r.material().mainTextureOffset, glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(RenderRegistry::Of(runtime).renderers().size(), 2u);
  runtime.Destroy(copy);
  // A frame is run before counting, so the test does not ask that Destroy take effect at once.
  runtime.Frame(1.0f / 60.0f);
  EXPECT_EQ(RenderRegistry::Of(runtime).renderers().size(), 1u);
}

TEST_F(MeshRendererTest, UnknownMeshOrTextureIsSaidOnce) {
  rendertest::Build(runtime, R"({"objects": [
    {"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": "teapot", "texture": "marble"}]}
  ]})");
  EXPECT_TRUE(log.Contains("Odd: MeshRenderer has no mesh \"teapot\" (meshes: box, sphere"));
  EXPECT_TRUE(log.Contains("Odd: MeshRenderer has no texture \"marble\""));
}

TEST_F(MeshRendererTest, TheRegistryFollowsShowingHidingAndRemoval) {
  rendertest::Build(runtime, R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer"}]},
    {"name": "B", "active": false, "components": [{"type": "MeshRenderer"}]},
    {"name": "C", "components": [{"type": "MeshRenderer"}, {"type": "Light"}]}
  ]})");
  // This reference is used through every step below, the scene load included, so the registry must
  // stay the same object throughout.
  auto& registry = RenderRegistry::Of(runtime);
  EXPECT_EQ(registry.renderers().size(), 2u);
  EXPECT_EQ(registry.lights().size(), 1u);
  runtime.FindIncludingHidden("B")->SetActive(true);
  EXPECT_EQ(registry.renderers().size(), 3u);
  runtime.Find("A")->SetActive(false);
  // Two ways out of the list: A goes with its whole object, C's renderer by being disabled alone.
  // From A, B and C that leaves B.
  runtime.Find("C")->GetComponent<MeshRenderer>()->SetEnabled(false);
  ASSERT_EQ(registry.renderers().size(), 1u);
  EXPECT_EQ(registry.renderers()[0]->name(), "B");
  runtime.Destroy(*runtime.Find("C"));
  runtime.Frame(1.0f / 60.0f);
  EXPECT_TRUE(registry.lights().empty());
  // B is still registered at this point, so the empty list afterwards shows that replacing the
  // scene removes it.
  runtime.LoadSceneImmediately("Empty");
  EXPECT_TRUE(registry.renderers().empty());
}

TEST_F(MeshRendererTest, GameCodeScrollsTheTexture) {
  rendertest::Build(runtime, R"({"objects": [
    {"name": "Belt", "components": [{"type": "MeshRenderer", "texture": "stripes"}]}
  ]})");
  auto& r = *runtime.Find("Belt")->GetComponent<MeshRenderer>();
  r.material().mainTextureOffset.y += 0.25f;
  EXPECT_EQ(r.material().mainTextureOffset, glm::vec2(0.0f, 0.25f));
  const FieldInfo* field = MeshRenderer::StaticType().FindField("textureOffset");
  ASSERT_NE(field, nullptr);
  // The field reads the live material, not the value once loaded. 0.25 is exact in float and
  // double alike, so comparing with parsed JSON needs no tolerance.
  EXPECT_EQ(field->read(r), nlohmann::json::parse("[0.0, 0.25]"));
}

}  // namespace
}  // namespace engine
