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
  /// Asked each frame before anything is drawn: true when what this pass will draw covers
  /// the whole screen with opaque colour, so that the 3D view and the passes below it need
  /// not be drawn. A pass that cannot tell says false.
  virtual bool CoversScreen(int /*widthPx*/, int /*heightPx*/) { return false; }
  /// The GL context is about to go (the window closes), still current: let every GPU
  /// resource go now. A later DrawOverlay, in a new context, makes them again.
  virtual void ReleaseGpuResources() {}
};

}  // namespace engine
