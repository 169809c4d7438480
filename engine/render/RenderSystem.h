#pragma once
// Draws the scene into the window, pass by pass: the shadow map, the solid mesh renderers
// seen by the main camera (lit, shadowed, fogged), the sky wherever they left room, the
// see-through renderers over both, then the overlays (interface, advertisement) on top at
// the window's full size.
//
// The windowed driver makes it and attaches the window; headless runs never make one, so
// they never touch OpenGL. One instanced draw call per group of renderers that share a
// mesh and a texture (DrawList), plus one per mesh for the shadow map. The quality (see
// RenderQuality) is read from the preferences every frame and a change applies at once.
// Under an overlay that covers the whole screen with opaque colour (a full-screen
// advertisement, a fade at its darkest) the 3D view is not drawn at all.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureImage.h"

namespace engine {

class Camera;
class OverlayPass;
class Runtime;
class Window;

class RenderSystem : public System {
 public:
  struct FrameStats {
    int drawCalls = 0;  ///< sky, shadow and scene draws; overlays not counted
    size_t visible = 0;
    size_t culled = 0;
    size_t shadowCasters = 0;
    bool sceneHidden = false;  ///< an opaque overlay covered the screen, no 3D view drawn
  };

  explicit RenderSystem(Runtime& runtime);
  ~RenderSystem() override;

  /// Starts drawing into `window` (its context current). False with `error` when the
  /// shaders or buffers cannot be made; nothing is drawn then.
  bool Attach(Window& window, std::string& error);
  /// Lets every GPU resource go (also done when the window closes).
  void Detach();
  Window* window() const { return window_; }

  void OnRender() override;
  void OnSceneLoaded(Scene& scene) override;

  /// The last drawn frame, rows from the bottom up; false before the first frame, or when
  /// no copy of it is kept.
  bool ReadPixels(TextureImage& out) const;
  /// Whether a copy of each frame is kept for ReadPixels and Screenshot (the default). A
  /// run that takes no screenshot may do without: that saves a window's worth of memory
  /// whenever the 3D view has buffers of its own (scaled or multisampled). Takes effect at
  /// the next frame.
  void KeepLastFrame(bool keep);
  bool keepsLastFrame() const { return keepLastFrame_; }
  /// Writes the last drawn frame as a PNG file.
  bool Screenshot(const std::filesystem::path& file, std::string& error) const;

  const FrameStats& lastFrame() const { return stats_; }
  const RenderSettings& settings() const { return settings_; }
  /// The level drawn with now, and the one an absent or unknown stored value stands for.
  RenderQuality::Level quality() const { return level_; }
  RenderQuality::Level defaultQuality() const { return defaultLevel_; }
  /// The graphics driver's name for itself (GL_RENDERER); empty before Attach.
  const std::string& rendererName() const { return rendererName_; }
  /// Pixels of the 3D view in the last frame (smaller than the window at a render scale).
  glm::ivec2 sceneSize() const;

 private:
  struct Gpu;
  struct FrameView;

  void ReadSettings(const Scene& scene);
  void ApplyQuality(RenderQuality::Level level);
  bool PrepareTarget(glm::ivec2 size);
  void ReleaseCompiler();
  /// The topmost overlay that covers the screen, or overlays.size() when none does.
  size_t CoveringOverlay(const std::vector<OverlayPass*>& overlays, glm::ivec2 size);

  // The passes of one frame, in order.
  FrameView PrepareFrame(Camera& camera);
  void UploadFrame();
  void DrawShadowPass(const FrameView& view);
  void BeginScene();
  void SetLitUniforms(const FrameView& view);
  void DrawMeshPass(bool seeThrough);
  void DrawSkyPass(const FrameView& view);
  void DrawOverlayPass(const std::vector<OverlayPass*>& overlays, size_t first);
  void ClearPicture();
  void Release();

  Runtime& runtime_;
  Window* window_ = nullptr;
  int closeListener_ = 0;
  std::unique_ptr<Gpu> gpu_;
  DrawList drawList_;
  RenderSettings settings_;
  FrameStats stats_;
  std::string rendererName_;
  RenderQuality::Level defaultLevel_ = RenderQuality::Level::High;
  RenderQuality::Level level_ = RenderQuality::Level::High;
  bool keepLastFrame_ = true;
  RenderQuality qualitySettings_;
};

}  // namespace engine
