#pragma once
// Where a frame is drawn before it reaches the window: a multisampled colour and depth
// buffer, resolved into a plain picture that is shown and that screenshots read.
//
// Reading the window itself after a swap gives undefined contents; this picture keeps the
// last frame until the next one is drawn.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/TextureImage.h"

namespace engine {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  /// Makes the buffers `size` pixels with up to `samples` samples (0 or 1: none); keeps
  /// them when nothing changed. False with `error` if the driver refuses.
  bool Resize(glm::ivec2 size, int samples, std::string& error);
  glm::ivec2 size() const { return size_; }

  /// Binds the drawing buffers, viewport covering them.
  void BindForDrawing() const;
  /// Multisampled drawing -> the plain picture.
  void Resolve() const;
  /// Copies the picture onto the window's own framebuffer.
  void Present(glm::ivec2 windowSize) const;
  /// The last resolved picture, rows from the bottom up; false before any frame.
  bool Read(TextureImage& out) const;

 private:
  void Release();

  glm::ivec2 size_{0};
  int samples_ = 0;
  unsigned int drawFramebuffer_ = 0, drawColour_ = 0, drawDepth_ = 0;
  unsigned int pictureFramebuffer_ = 0, pictureColour_ = 0;
  mutable bool hasFrame_ = false;
};

}  // namespace engine
