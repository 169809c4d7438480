#pragma once
// Something drawn over the 3D view after it (the interface canvas, the advertisement overlay).
namespace engine {

class OverlayPass {
 public:
  virtual ~OverlayPass() = default;
  /// Called with the GL context current, the 3D frame drawn, depth test off.
  /// Sizes are the drawable's pixels; higher `order` draws later (on top).
  virtual void DrawOverlay(int widthPx, int heightPx) = 0;
  virtual int overlayOrder() const { return 0; }
  /// The GL context is about to go (the window closes), still current: let every GPU
  /// resource go now. A later DrawOverlay, in a new context, makes them again.
  virtual void ReleaseGpuResources() {}
};

}  // namespace engine
