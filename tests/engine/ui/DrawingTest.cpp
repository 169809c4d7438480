// Draws an interface into a real (hidden) GL window when a display is there, and checks the
// pixels. KESTREL_UI_SNAPSHOT=FILE.png also writes what was drawn, to look at.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::uitest {
namespace {

constexpr int kWidth = 540, kHeight = 960;

class GlWindow {
 public:
  GlWindow() {
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window_ =
        SDL_CreateWindow("ui test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window_) context_ = SDL_GL_CreateContext(window_);
  }
  ~GlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ok() const { return context_ != nullptr; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
};

constexpr const char* kMenu = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Sky", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
      "sizeDelta": [0, 0]}, {"type": "Image", "color": [0.16, 0.38, 0.78, 1], "gradient": 0.35,
      "raycastTarget": false}]},
    {"name": "Title", "components": [{"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
      "anchoredPosition": [0, -260], "sizeDelta": [1000, 200]},
      {"type": "RichText", "text": "KESTREL <color=#ffd23f>RUN</color>", "fontSize": 130, "bold": true,
       "outlineWidth": 6, "outlineColor": [0.05, 0.1, 0.3, 1], "shadowColor": [0, 0, 0, 0.35]}]},
    {"name": "Stars", "components": [{"type": "RectTransform", "anchoredPosition": [0, 420],
      "sizeDelta": [600, 160]}], "children": [
      {"name": "S1", "components": [{"type": "RectTransform", "anchoredPosition": [-180, -20],
        "sizeDelta": [150, 150]}, {"type": "Image", "texture": "star", "color": [1, 0.82, 0.2, 1],
        "shadowSize": 12, "borderWidth": 8, "borderColor": [0.85, 0.5, 0.05, 1]}]},
      {"name": "S2", "components": [{"type": "RectTransform", "anchoredPosition": [0, 10],
        "sizeDelta": [180, 180]}, {"type": "Image", "texture": "star", "color": [1, 0.82, 0.2, 1],
        "shadowSize": 12, "borderWidth": 8, "borderColor": [0.85, 0.5, 0.05, 1]}]},
      {"name": "S3", "components": [{"type": "RectTransform", "anchoredPosition": [180, -20],
        "sizeDelta": [150, 150]}, {"type": "Image", "texture": "star", "color": [0.3, 0.35, 0.5, 1],
        "borderWidth": 8, "borderColor": [0.2, 0.22, 0.35, 1]}]}]},
    {"name": "Play", "components": [{"type": "RectTransform", "anchoredPosition": [0, 0],
      "sizeDelta": [620, 190]}, {"type": "Image", "color": [0.28, 0.8, 0.3, 1], "cornerRadius": 95,
      "shadowSize": 24, "gradient": 0.18, "borderWidth": 6, "borderColor": [0.1, 0.45, 0.12, 1]},
      {"type": "Button"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0]}, {"type": "Text", "text": "PLAY", "fontSize": 90, "bold": true,
        "outlineWidth": 4, "outlineColor": [0.1, 0.4, 0.1, 1]}]}]},
    {"name": "Locked", "components": [{"type": "RectTransform", "anchoredPosition": [0, -260],
      "sizeDelta": [620, 150]}, {"type": "Image", "color": [0.95, 0.55, 0.15, 1], "cornerRadius": 40,
      "shadowSize": 16}, {"type": "Button", "interactable": false}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0]}, {"type": "RichText", "text": "<i>Level</i> <b>5</b>", "fontSize": 64}]}]},
    {"name": "Energy", "components": [{"type": "RectTransform", "anchoredPosition": [0, -500],
      "sizeDelta": [700, 56]}, {"type": "Slider", "value": 0.65, "showHandle": true}]},
    {"name": "Timer", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
      "anchoredPosition": [160, 160], "sizeDelta": [180, 180]},
      {"type": "Image", "texture": "circle", "color": [0.1, 0.12, 0.25, 0.8]}], "children": [
      {"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [150, 150]},
        {"type": "Image", "texture": "ring", "color": [0.3, 0.9, 1, 1], "fillAmount": 0.7,
         "fillMethod": "Radial"}]},
      {"name": "Glow", "components": [{"type": "RectTransform", "sizeDelta": [260, 260]},
        {"type": "Image", "texture": "glow", "color": [0.3, 0.9, 1, 0.35]}]},
      {"name": "Time", "components": [{"type": "RectTransform", "sizeDelta": [180, 180]},
        {"type": "Text", "text": "2:45", "fontSize": 44, "bold": true}]}]},
    {"name": "Note", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0],
      "pivot": [0.5, 0], "anchoredPosition": [0, 80], "sizeDelta": [-500, 200]},
      {"type": "Text", "text": "Swipe left and right to change lanes, up to jump", "fontSize": 44,
       "alignment": "LowerRight", "color": [1, 1, 1, 0.9]}]}]}]})";

/// The GL driver keeps allocations of its own until the process ends; they are not ours.
struct DriverLeaksIgnored {
#if defined(__SANITIZE_ADDRESS__)
  DriverLeaksIgnored() {
    __lsan_disable();
  }
  ~DriverLeaksIgnored() {
    __lsan_enable();
  }
#endif
};

TEST_F(UiTest, DrawsTheInterfaceWithGl) {
  [[maybe_unused]] DriverLeaksIgnored ignored;
  GlWindow window;
  if (!window.ok()) GTEST_SKIP() << "no display with OpenGL 3.3";
  runtime.SetScreenSize({kWidth, kHeight});
  Build(runtime, kMenu);
  Frame();
  auto& ui = runtime.GetSystem<UiSystem>();
  glViewport(0, 0, kWidth, kHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  ui.DrawOverlay(kWidth, kHeight);
  std::vector<unsigned char> pixels(kWidth * kHeight * 4);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_FALSE(log.Contains("not drawn")) << "shaders built, font found";

  auto at = [&](int x, int y) { return &pixels[(static_cast<size_t>(y) * kWidth + x) * 4]; };
  // The play button's green, left of its label, and the sky's blue in a free corner.
  const unsigned char* green = at(270 - 120, 480);
  EXPECT_GT(green[1], green[0] + 60);
  const unsigned char* sky = at(520, 940);
  EXPECT_GT(sky[2], sky[0] + 60);

  if (const char* file = std::getenv("KESTREL_UI_SNAPSHOT")) {
    stbi_flip_vertically_on_write(1);
    stbi_write_png(file, kWidth, kHeight, 4, pixels.data(), kWidth * 4);
  }
}

}  // namespace
}  // namespace engine::uitest
