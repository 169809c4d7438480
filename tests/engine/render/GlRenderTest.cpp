// Draws scenes in a hidden window, in an OpenGL 3.3 core and in an OpenGL ES 3.0 context,
// and reads the pixels back. Needs a display: the render_gl script run provides a virtual
// one (and KESTREL_REQUIRE_DISPLAY, so that a missing display fails there); elsewhere the
// tests are skipped.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayList.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

constexpr int kWidth = 180, kHeight = 320;
constexpr float kDt = 1.0f / 60.0f;

/// A scene seen from a camera at (0, 10, 0) looking straight down; screen up is +z. The
/// ground (10 x 10) fills the screen but for strips of sky at the top and bottom.
constexpr const char* kLookDown = R"({
  "settings": {"sky": {"top": [0.2, 0.4, 0.8], "bottom": [0.2, 0.4, 0.8]}, "ambient": [0.3, 0.3, 0.3]},
  "objects": [
    {"name": "Eye", "position": [0, 10, 0], "rotation": [90, 0, 0],
     "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Sun", "rotation": [45, 0, 0], "components": [{"type": "Light", "color": [1, 1, 1, 1]}]},
    {"name": "Ground",
     "components": [{"type": "MeshRenderer", "mesh": "plane", "color": [1, 1, 1, 1], "specular": 0}]},
    {"name": "Box", "position": [0, 3, 0],
     "components": [{"type": "MeshRenderer", "mesh": "box", "color": [1, 0, 0, 1], "emission": 1}]}
  ]})";

class RecordingOverlay : public OverlayPass {
 public:
  RecordingOverlay(int order, glm::vec3 colour, std::vector<int>& calls)
      : order_(order), colour_(colour), calls_(calls) {}
  void DrawOverlay(int widthPx, int heightPx) override {
    calls_.push_back(order_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, widthPx, covers ? heightPx : heightPx / 4);  // all, or the bottom quarter
    glClearColor(colour_.r, colour_.g, colour_.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  int overlayOrder() const override { return order_; }
  bool CoversScreen(int, int) override { return covers; }
  void ReleaseGpuResources() override { ++released; }
  int released = 0;
  bool covers = false;

 private:
  int order_;
  glm::vec3 colour_;
  std::vector<int>& calls_;
};

class GlRenderTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) {
      if (std::getenv("KESTREL_REQUIRE_DISPLAY")) FAIL() << "no display";
      GTEST_SKIP() << "no display (the render_gl script run gives one)";
    }
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.hidden = true;
    options.vsync = false;
    options.openGLES = GetParam();
    std::string error;
    window = Window::Open(options, error);
    ASSERT_TRUE(window) << error;
    ASSERT_TRUE(renderer().Attach(*window, error)) << error;
  }

  RenderSystem& renderer() { return runtime.GetSystem<RenderSystem>(); }

  glm::ivec3 Pixel(int x, int y) {
    TextureImage image;
    EXPECT_TRUE(renderer().ReadPixels(image));
    if (image.width == 0) return glm::ivec3(-1);
    const glm::vec4 p = image.Get(x, y) * 255.0f + 0.5f;
    return glm::ivec3(p);
  }

  LogCapture log;
  Runtime runtime{rendertest::Config()};
  std::unique_ptr<Window> window;  // after the runtime: closes first, releasing the GPU side
};

TEST_P(GlRenderTest, DrawsTheSceneAndReadsItBack) {
  rendertest::Build(runtime, kLookDown);
  runtime.Frame(kDt);
  EXPECT_EQ(runtime.screenSize(), glm::ivec2(kWidth, kHeight));
  // The box, unlit, in the middle; the sky colour beyond the ground at the top.
  EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), glm::ivec3(255, 0, 0));
  EXPECT_EQ(Pixel(kWidth / 2, kHeight - 2), glm::ivec3(51, 102, 204));
  EXPECT_FALSE(log.Contains("OpenGL reported error"));
}

TEST_P(GlRenderTest, ProgramsBuiltAfterTheFirstFrameStillDraw) {
  // The first frame lets the shader compiler's tables go; building again must still work.
  rendertest::Build(runtime, kLookDown);
  runtime.Frame(kDt);
  renderer().Detach();
  std::string error;
  ASSERT_TRUE(renderer().Attach(*window, error)) << error;
  runtime.Frame(kDt);
  EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), glm::ivec3(255, 0, 0));
  EXPECT_FALSE(log.Contains("OpenGL reported error"));
}

TEST_P(GlRenderTest, TheBoxShadowsTheGroundAwayFromTheSun) {
  rendertest::Build(runtime, kLookDown);
  runtime.Frame(kDt);
  // The sun travels down and toward +z at 45 degrees: the shadow of a box 3 up lies 3
  // further along z, which is up the screen; the same distance down the screen is lit.
  const float pixelsPerUnit = (kHeight / 2.0f) / (10.0f * std::tan(glm::radians(30.0f)));
  const int offset = static_cast<int>(3.0f * pixelsPerUnit);
  const glm::ivec3 shaded = Pixel(kWidth / 2, kHeight / 2 + offset);
  const glm::ivec3 lit = Pixel(kWidth / 2, kHeight / 2 - offset);
  EXPECT_GT(lit.r, shaded.r + 30) << "lit " << lit.r << ", shaded " << shaded.r;
  EXPECT_EQ(lit.r, lit.b);  // white ground under white light stays grey
}

TEST_P(GlRenderTest, DrawCallsDoNotGrowWithTheNumberOfObjects) {
  rendertest::Build(runtime, kLookDown);
  auto addBoxes = [&](int count) {
    for (int i = 0; i < count; ++i) {
      Object& o = runtime.CreateObject("Crate");
      o.transform().SetPosition({static_cast<float>(i % 30) * 0.2f - 3.0f, 0.5f,
                                 static_cast<float>(i / 30) * 0.2f - 3.0f});
      o.transform().SetLocalScale(glm::vec3(0.1f));
      auto* r = o.AddComponent<MeshRenderer>();
      r->material().color = glm::vec4(0.2f + 0.001f * static_cast<float>(i), 0.6f, 0.3f, 1.0f);
    }
  };
  addBoxes(10);
  runtime.Frame(kDt);
  const RenderSystem::FrameStats few = renderer().lastFrame();
  addBoxes(990);
  runtime.Frame(kDt);
  const RenderSystem::FrameStats many = renderer().lastFrame();
  EXPECT_EQ(many.drawCalls, few.drawCalls);
  EXPECT_GE(many.visible, few.visible + 900);
}

TEST_P(GlRenderTest, OverlaysDrawOverTheSceneInTheirOrderAndLetGoWithTheWindow) {
  rendertest::Build(runtime, kLookDown);
  std::vector<int> calls;
  RecordingOverlay top(5, {0, 1, 0}, calls), below(1, {0, 0, 1}, calls);
  OverlayList::Of(runtime).Add(&top);
  OverlayList::Of(runtime).Add(&below);
  runtime.Frame(kDt);
  EXPECT_EQ(calls, (std::vector<int>{1, 5}));
  EXPECT_EQ(Pixel(kWidth / 2, 4), glm::ivec3(0, 255, 0));
  window.reset();
  EXPECT_EQ(top.released, 1);
  EXPECT_EQ(below.released, 1);
  runtime.Frame(kDt);  // no window: nothing is drawn, nothing breaks
  EXPECT_EQ(calls.size(), 2u);
  OverlayList::Of(runtime).Remove(&top);
  OverlayList::Of(runtime).Remove(&below);
}

TEST_P(GlRenderTest, AWindowThatChangesSizeGetsAFrameOfTheNewSize) {
  rendertest::Build(runtime, kLookDown);
  runtime.Frame(kDt);
  SDL_SetWindowSize(window->sdlWindow(), kWidth * 2, kHeight);
  runtime.Frame(kDt);
  TextureImage image;
  ASSERT_TRUE(renderer().ReadPixels(image));
  EXPECT_EQ(image.width, window->drawableSize().x);
  EXPECT_EQ(runtime.screenSize(), window->drawableSize());
}

TEST_P(GlRenderTest, TheStoredQualityAppliesAtOnceAndScreenshotsStayFullSize) {
  rendertest::Build(runtime, kLookDown);
  runtime.Frame(kDt);
  EXPECT_EQ(renderer().quality(), renderer().defaultQuality());
  EXPECT_EQ(renderer().defaultQuality(), RenderQuality::DefaultFor(renderer().rendererName()));
  struct Case {
    const char* stored;
    RenderQuality::Level level;
  };
  const Case cases[] = {{"high", RenderQuality::Level::High},
                        {"low", RenderQuality::Level::Low},
                        {"medium", RenderQuality::Level::Medium},
                        {"sharpest", renderer().defaultQuality()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    runtime.prefs().SetString("quality", c.stored);
    runtime.Frame(kDt);
    EXPECT_EQ(renderer().quality(), c.level);
    const float scale = RenderQuality::Of(c.level).renderScale;
    EXPECT_EQ(renderer().sceneSize(), glm::ivec2(glm::round(glm::vec2(kWidth, kHeight) * scale)));
    // The picture is the window's size whatever the 3D view's: the box and the sky as ever.
    TextureImage image;
    ASSERT_TRUE(renderer().ReadPixels(image));
    EXPECT_EQ(glm::ivec2(image.width, image.height), glm::ivec2(kWidth, kHeight));
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), glm::ivec3(255, 0, 0));
    EXPECT_EQ(Pixel(kWidth / 2, kHeight - 2), glm::ivec3(51, 102, 204));
  }
  runtime.prefs().DeleteKey("quality");
  runtime.Frame(kDt);
  EXPECT_EQ(renderer().quality(), renderer().defaultQuality());
  EXPECT_FALSE(log.Contains("OpenGL reported error"));
}

TEST_P(GlRenderTest, NothingIsDrawnUnderAnOverlayThatCoversTheScreen) {
  rendertest::Build(runtime, kLookDown);
  std::vector<int> calls;
  RecordingOverlay cover(5, {0, 1, 0}, calls), below(1, {0, 0, 1}, calls);
  OverlayList::Of(runtime).Add(&cover);
  OverlayList::Of(runtime).Add(&below);
  runtime.Frame(kDt);
  EXPECT_FALSE(renderer().lastFrame().sceneHidden);
  const int drawCalls = renderer().lastFrame().drawCalls;
  EXPECT_GT(drawCalls, 0);

  cover.covers = true;
  calls.clear();
  runtime.Frame(kDt);
  EXPECT_TRUE(renderer().lastFrame().sceneHidden);
  EXPECT_EQ(renderer().lastFrame().drawCalls, 0);
  EXPECT_EQ(calls, std::vector<int>{5});  // what lies below it is not drawn either
  EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), glm::ivec3(0, 255, 0));

  cover.covers = false;
  runtime.Frame(kDt);
  EXPECT_FALSE(renderer().lastFrame().sceneHidden);
  EXPECT_EQ(renderer().lastFrame().drawCalls, drawCalls);
  EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), glm::ivec3(255, 0, 0));
  OverlayList::Of(runtime).Remove(&cover);
  OverlayList::Of(runtime).Remove(&below);
}

/// A checker board, unlit, filling the view of a camera looking along +z.
constexpr const char* kBoard = R"({
  "settings": {"sky": {"top": [0.2, 0.4, 0.8], "bottom": [0.2, 0.4, 0.8]}},
  "objects": [
    {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Board", "position": [0, 0, 5], "scale": [8, 8, 1],
     "components": [{"type": "MeshRenderer", "mesh": "quad", "texture": "checker",
                     "emission": 1, "castShadows": false}]}
  ]})";

int LargestDifference(const TextureImage& a, const TextureImage& b) {
  if (a.rgba.size() != b.rgba.size()) return 256;
  int largest = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    largest = std::max(largest, std::abs(int{a.rgba[i]} - int{b.rgba[i]}));
  return largest;
}

TEST_P(GlRenderTest, ATextureLooksTheSameWhereverItsCoordinatesStart) {
  rendertest::Build(runtime, kBoard);
  auto* board = runtime.Find("Board")->GetComponent<MeshRenderer>();
  auto draw = [&](glm::vec2 offset, glm::vec2 scale) {
    board->material().mainTextureOffset = offset;
    board->material().mainTextureScale = scale;
    runtime.Frame(kDt);
    TextureImage image;
    EXPECT_TRUE(renderer().ReadPixels(image));
    return image;
  };
  // Coordinates differ by whole repeats, so the pictures must be the same; mirrored ones too.
  struct Case {
    glm::vec2 offset, scale, sameAsOffset;
  };
  const Case cases[] = {
      {{2, -5}, {3, 3}, {0, 0}},
      {{-40, 17}, {3, 3}, {0, 0}},
      {{3, 0}, {-3, 3}, {0, 0}},
      {{-1, 4}, {-3, -3}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << "," << c.offset.y << " scale "
                                    << c.scale.x << "," << c.scale.y);
    const TextureImage reference = draw(c.sameAsOffset, c.scale);
    const TextureImage moved = draw(c.offset, c.scale);
    EXPECT_LE(LargestDifference(reference, moved), 2);
    // The board still shows its squares, not one colour stretched over it.
    int light = 0, dark = 0;
    for (size_t i = 0; i < reference.rgba.size(); i += 4)
      (reference.rgba[i] > 215 ? light : dark) += 1;
    EXPECT_GT(light, static_cast<int>(reference.rgba.size() / 4) / 5);
    EXPECT_GT(dark, static_cast<int>(reference.rgba.size() / 4) / 5);
  }
}

/// Long brick walls whose tops lie just below the eye, so that near the horizon they are
/// seen edge-on; fog and sky as in the menu.
constexpr const char* kWallsAtTheHorizon = R"({
  "settings": {"ambient": [0.42, 0.46, 0.52],
               "sky": {"top": [0.35, 0.6, 0.95], "bottom": [0.85, 0.9, 0.95]},
               "fog": {"color": [0.8, 0.87, 0.95], "start": 30, "end": 90}},
  "objects": [
    {"name": "Eye", "position": [0.8, 1.05, -3.4],
     "components": [{"type": "Camera", "fieldOfView": 55}]},
    {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
    {"name": "Ground", "position": [0, -0.25, 30], "scale": [3.4, 0.5, 80],
     "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.42, 0.44, 0.5, 1]}]},
    {"name": "Walls", "children": [
      {"position": [-1.85, 0.5, 10], "scale": [0.3, 1, 20]},
      {"position": [-1.85, 0.5, 30], "scale": [0.3, 1, 20]},
      {"position": [-1.85, 0.51, 50], "scale": [0.3, 1.02, 20]},
      {"position": [1.85, 0.5, 10], "scale": [0.3, 1, 20]},
      {"position": [1.85, 0.52, 30], "scale": [0.3, 1.04, 20]},
      {"position": [1.85, 0.5, 50], "scale": [0.3, 1, 20]}
    ]}
  ]})";

/// The walls of kWallsAtTheHorizon, built and drawn as brick boxes.
std::vector<MeshRenderer*> BrickWalls(Runtime& runtime) {
  rendertest::Build(runtime, kWallsAtTheHorizon);
  std::vector<MeshRenderer*> walls;
  for (const auto& wall : runtime.Find("Walls")->children()) {
    auto* r = wall->AddComponent<MeshRenderer>();
    r->mesh = "box";
    r->material().mainTexture = "bricks";
    walls.push_back(r);
  }
  return walls;
}

TEST_P(GlRenderTest, WallsSeenEdgeOnAtTheHorizonDrawAsUsual) {
  for (MeshRenderer* r : BrickWalls(runtime)) {
    r->material().color = glm::vec4(0.8f, 0.72f, 0.62f, 1.0f);
    r->material().mainTextureScale = glm::vec2(8, 1);
  }
  Transform& eye = runtime.Find("Eye")->transform();
  // From a little below the horizon to a little above it, in small steps: somewhere among
  // them the blocks of pixels beside the wall tops reach past the horizon.
  for (float pitch = 3.0f; pitch >= -6.0f; pitch -= 0.25f) {
    SCOPED_TRACE(pitch);
    eye.SetEulerAngles({pitch, -12.0f, 0.0f});
    runtime.Frame(kDt);
    const glm::ivec3 sky = Pixel(kWidth / 2, kHeight - 2);
    EXPECT_GT(sky.b, sky.r);
    const glm::ivec3 ground = Pixel(kWidth / 2, 2);
    EXPECT_LT(std::abs(ground.r - ground.b), 60);
  }
  EXPECT_FALSE(log.Contains("OpenGL reported error"));
}

/// What the window's own buffer holds now (the frame drawn and not yet swapped).
TextureImage WindowPixels(int width, int height) {
  TextureImage image(width, height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

TEST_P(GlRenderTest, WithoutAKeptCopyTheWindowShowsTheSamePicture) {
  BrickWalls(runtime);
  std::vector<int> calls;
  RecordingOverlay strip(1, {0, 1, 0}, calls);
  OverlayList::Of(runtime).Add(&strip);
  for (const char* quality : {"low", "medium", "high"}) {
    SCOPED_TRACE(quality);
    runtime.prefs().SetString("quality", quality);
    renderer().KeepLastFrame(true);
    runtime.Frame(kDt);
    TextureImage kept;
    ASSERT_TRUE(renderer().ReadPixels(kept));
    renderer().KeepLastFrame(false);
    // What the kept frame left in the window must not pass for the new one.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    runtime.Frame(kDt);
    const TextureImage shown = WindowPixels(kWidth, kHeight);
    EXPECT_EQ(LargestDifference(kept, shown), 0);
    EXPECT_EQ(glm::ivec3(shown.Get(kWidth / 2, 2) * 255.0f + 0.5f), glm::ivec3(0, 255, 0))
        << "the overlay in the window";
  }
  // Nothing kept: no screenshot, said plainly, rather than an old or empty picture.
  TextureImage none;
  EXPECT_FALSE(renderer().ReadPixels(none));
  std::string error;
  EXPECT_FALSE(renderer().Screenshot("unused.png", error));
  EXPECT_NE(error.find("keeps no copy"), std::string::npos) << error;
  OverlayList::Of(runtime).Remove(&strip);
  runtime.prefs().DeleteKey("quality");
  EXPECT_FALSE(log.Contains("OpenGL reported error"));
}

INSTANTIATE_TEST_SUITE_P(Contexts, GlRenderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenGLES3" : "OpenGL33"; });

}  // namespace
}  // namespace engine
