#pragma once
// Draws the scene into the window: the sky, the mesh renderers seen by the main camera
// (lit, shadowed, fogged), then the overlays (interface, advertisement) on top.
//
// The windowed driver makes it and attaches the window; headless runs never make one, so
// they never touch OpenGL. One instanced draw call per group of renderers that share a
// mesh and a texture (DrawList), plus one per group for the shadow map.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureImage.h"

namespace engine {

class Camera;
class Runtime;
class Window;

class RenderSystem : public System {
 public:
  /// Multisampling of the frame (fewer when the driver offers fewer).
  static constexpr int kSamples = 4;

  struct FrameStats {
    int drawCalls = 0;  ///< sky, shadow and scene draws; overlays not counted
    size_t visible = 0;
    size_t culled = 0;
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

  /// The last drawn frame, rows from the bottom up; false before the first frame.
  bool ReadPixels(TextureImage& out) const;
  /// Writes the last drawn frame as a PNG file.
  bool Screenshot(const std::filesystem::path& file, std::string& error) const;

  const FrameStats& lastFrame() const { return stats_; }
  const RenderSettings& settings() const { return settings_; }

 private:
  struct Gpu;
  void ReadSettings(const Scene& scene);
  void DrawScene(Camera& camera);
  void DrawOverlays();
  void Release();

  Runtime& runtime_;
  Window* window_ = nullptr;
  int closeListener_ = 0;
  std::unique_ptr<Gpu> gpu_;
  DrawList drawList_;
  RenderSettings settings_;
  FrameStats stats_;
};

}  // namespace engine
