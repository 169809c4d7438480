#pragma once
// Where a frame is drawn before it reaches the window: the 3D view in buffers of its own
// (multisampled, and smaller than the window when the quality asks), then the picture at the
// window's size that the view is resolved and scaled into, that the interface is drawn over,
// that is shown, and that screenshots read.
//
// Reading the window itself after a swap gives undefined contents; the picture keeps the
// last frame until the next one is drawn. When the view needs neither multisampling nor
// scaling it is drawn straight into the picture, with no copy between them. A run that takes
// no screenshot need not keep one: then the view is resolved into the window's own buffer,
// the interface is drawn there, and the picture's memory (a window's worth) is saved.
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

  /// Makes the picture `size` pixels and the 3D view `sceneSize` pixels (at most `size`)
  /// with up to `samples` samples (0 or 1: none); keeps them when nothing changed. Without
  /// `keepPicture` the window's buffer (of `size`) stands in for the picture wherever the view
  /// has buffers of its own, and nothing can be read. False with `error` if the driver refuses.
  bool Resize(glm::ivec2 size, glm::ivec2 sceneSize, int samples, bool keepPicture,
              std::string& error);
  glm::ivec2 size() const { return size_; }
  glm::ivec2 sceneSize() const { return sceneSize_; }
  /// The samples the driver gave (0: none).
  int samples() const { return samples_; }

  /// Binds the 3D view's buffers, viewport covering them.
  void BindScene() const;
  /// The 3D view -> the picture: resolves the samples and scales up to the picture's size.
  void ResolveScene() const;
  /// Binds the picture, viewport covering it (the interface draws here).
  void BindPicture() const;
  /// Copies the picture onto the window's own framebuffer.
  void Present(glm::ivec2 windowSize) const;
  /// The last picture, rows from the bottom up; false before any frame or when none is kept.
  bool Read(TextureImage& out) const;
  /// A picture of its own is kept (so Read can work).
  bool keepsPicture() const { return pictureFramebuffer_ != 0; }

 private:
  void Release();
  bool direct() const { return sceneFramebuffer_ == 0; }

  glm::ivec2 size_{0};
  glm::ivec2 sceneSize_{0};
  int samples_ = 0;
  int askedSamples_ = -1;
  bool askedKeep_ = true;
  bool ready_ = false;
  unsigned int sceneFramebuffer_ = 0, sceneColour_ = 0;      // 0: the view draws into the picture
  unsigned int resolveFramebuffer_ = 0, resolveColour_ = 0;  // samples and scaling both
  unsigned int depth_ = 0;
  unsigned int pictureFramebuffer_ = 0, pictureColour_ = 0;
  mutable bool hasFrame_ = false;
};

}  // namespace engine
