/*
 * Checks which camera counts as the main one and how it maps between world and screen. Each test
 * builds a small scene from JSON text in the fixture's runtime, then asks Camera::main for the
 * camera. The expected pixels belong to a screen whose centre is (270, 480), with y growing
 * upward.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : runtime(rendertest::Config()) {}
  // Declared before the runtime, so it is constructed first and outlives it.
  LogCapture log;
  Runtime runtime;
};

TEST_F(CameraTest, TheMainCameraIsTaggedOrElseTheFirst) {
  rendertest::Build(runtime, R"({"objects": [
    {"name": "Hidden", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
    {"name": "First", "components": [{"type": "Camera"}]},
    {"name": "Tagged", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40}]}
  ]})");
  ASSERT_NE(Camera::main(runtime), nullptr);
  EXPECT_EQ(Camera::main(runtime)->name(), "Tagged");
  EXPECT_FLOAT_EQ(Camera::main(runtime)->fieldOfView, 40.0f);
  runtime.Find("Tagged")->SetActive(false);
  EXPECT_EQ(Camera::main(runtime)->name(), "First");
  // Once active, the tagged Hidden outranks the untagged First.
  runtime.FindIncludingHidden("Hidden")->SetActive(true);
  EXPECT_EQ(Camera::main(runtime)->name(), "Hidden");
  runtime.Find("Hidden")->SetActive(false);
  // Switches off the component while its object stays active; that alone must rule the camera out.
  runtime.Find("First")->GetComponent<Camera>()->SetEnabled(false);
  EXPECT_EQ(Camera::main(runtime), nullptr);
}

TEST_F(CameraTest, RightOfTheViewIsRightOnScreenAndUpIsUp) {
  rendertest::Build(runtime, R"({"objects": [
    {"name": "Eye", "position": [0, 4, -6], "components": [{"type": "Camera"}]}
  ]})");
  Camera& camera = *Camera::main(runtime);
  const glm::vec3 ahead = camera.WorldToScreenPoint({0, 4, 10});
  EXPECT_NEAR(ahead.x, 270.0f, 1e-3f);
  EXPECT_NEAR(ahead.y, 480.0f, 1e-3f);
  // z is the distance ahead of the eye: 10 - (-6) = 16.
  EXPECT_NEAR(ahead.z, 16.0f, 1e-4f);
  EXPECT_GT(camera.WorldToScreenPoint({1, 4, 10}).x, 270.0f);  // +x is the runner's right
  EXPECT_GT(camera.WorldToScreenPoint({0, 5, 10}).y, 480.0f);
  // Turned to look along +x, the old forward (+z) lies to its left.
  camera.transform().SetEulerAngles({0, 90, 0});
  // Seen from the eye at (0, 4, -6), this point is 5 ahead along +x and 1 toward +z.
  EXPECT_LT(camera.WorldToScreenPoint({5, 4, -5}).x, 270.0f);
}

TEST_F(CameraTest, ScreenRaysGoThroughTheirPixel) {
  rendertest::Build(runtime, R"({"objects": [
    {"name": "Eye", "position": [0, 4, -6], "rotation": [20, 0, 0], "components": [{"type": "Camera"}]}
  ]})");
  Camera& camera = *Camera::main(runtime);
  glm::vec3 origin, direction;
  camera.ScreenPointToRay({270, 480}, origin, direction);
  EXPECT_NEAR(glm::dot(direction, camera.transform().forward()), 1.0f, 1e-4f);
  camera.ScreenPointToRay({100, 700}, origin, direction);
  // Points along the ray share one pixel, so the distance of 10 is an arbitrary choice.
  const glm::vec3 onScreen = camera.WorldToScreenPoint(origin + direction * 10.0f);
  EXPECT_NEAR(onScreen.x, 100.0f, 0.05f);
  EXPECT_NEAR(onScreen.y, 700.0f, 0.05f);
}

}  // namespace
}  // namespace engine
