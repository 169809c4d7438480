#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

RenderTarget::~RenderTarget() {
  Release();
}

void RenderTarget::Release() {
  if (drawFramebuffer_) glDeleteFramebuffers(1, &drawFramebuffer_);
  if (pictureFramebuffer_) glDeleteFramebuffers(1, &pictureFramebuffer_);
  const GLuint buffers[] = {drawColour_, drawDepth_, pictureColour_};
  for (GLuint b : buffers)
    if (b) glDeleteRenderbuffers(1, &b);
  drawFramebuffer_ = drawColour_ = drawDepth_ = pictureFramebuffer_ = pictureColour_ = 0;
  size_ = glm::ivec2(0);
  hasFrame_ = false;
}

bool RenderTarget::Resize(glm::ivec2 size, int samples, std::string& error) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (samples == 1) samples = 0;
  if (size == size_ && samples == samples_ && drawFramebuffer_) return true;
  Release();
  if (size.x <= 0 || size.y <= 0) return true;

  glGenRenderbuffers(1, &drawColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawColour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
  glGenRenderbuffers(1, &drawDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, drawDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
  glGenFramebuffers(1, &drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            drawDepth_);
  const GLenum drawStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);

  glGenRenderbuffers(1, &pictureColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, pictureColour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glGenFramebuffers(1, &pictureFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pictureColour_);
  const GLenum pictureStatus = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  if (drawStatus != GL_FRAMEBUFFER_COMPLETE || pictureStatus != GL_FRAMEBUFFER_COMPLETE) {
    error = "the graphics driver cannot make a " + std::to_string(size.x) + "x" +
            std::to_string(size.y) + " frame buffer with " + std::to_string(samples) + " samples";
    Release();
    return false;
  }
  size_ = size;
  samples_ = samples;
  return true;
}

void RenderTarget::BindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::Resolve() const {
  if (!drawFramebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pictureFramebuffer_);
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, size_.x, size_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  hasFrame_ = true;
}

void RenderTarget::Present(glm::ivec2 windowSize) const {
  if (!pictureFramebuffer_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool same = windowSize == size_;
  glBlitFramebuffer(0, 0, size_.x, size_.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                    same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTarget::Read(TextureImage& out) const {
  if (!hasFrame_) return false;
  out = TextureImage(size_.x, size_.y);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The picture's alpha is whatever blending left; a screenshot is opaque.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

}  // namespace engine
