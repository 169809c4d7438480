/*
 * Makes the framebuffers a frame is drawn into and moves the picture between them. Resize decides
 * which buffers exist; the other calls read that choice from which ids are zero, and a zero
 * picture id doubles as framebuffer 0, the window's own. A frame runs BindScene, ResolveScene,
 * BindPicture, then Present, after which Read can copy a kept picture out. The OpenGL context must
 * be current, for the destructor too.
 */
#include "engine/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {
namespace {

GLuint Renderbuffer(GLenum format, glm::ivec2 size, int samples) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
  return id;
}

/// A framebuffer of `colour` (and `depth` when given); false when it is incomplete.
bool Framebuffer(GLuint& id, GLuint colour, GLuint depth) {
  glGenFramebuffers(1, &id);
  glBindFramebuffer(GL_FRAMEBUFFER, id);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

// Copies colour only. The read and draw bindings are left changed, so callers rebind what they
// need next.
void Blit(GLuint from, glm::ivec2 fromSize, GLuint to, glm::ivec2 toSize) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, 0, fromSize.x, fromSize.y, 0, 0, toSize.x, toSize.y, GL_COLOR_BUFFER_BIT,
                    fromSize == toSize ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

RenderTarget::~RenderTarget() {
  Release();
}

// Zeroing the ids makes a second call harmless, and clearing ready_ makes the next Resize build
// afresh even for the same sizes.
void RenderTarget::Release() {
  const GLuint framebuffers[] = {sceneFramebuffer_, resolveFramebuffer_, pictureFramebuffer_};
  for (GLuint f : framebuffers)
    if (f) glDeleteFramebuffers(1, &f);
  const GLuint buffers[] = {sceneColour_, resolveColour_, depth_, pictureColour_};
  for (GLuint b : buffers)
    if (b) glDeleteRenderbuffers(1, &b);
  sceneFramebuffer_ = sceneColour_ = resolveFramebuffer_ = resolveColour_ = depth_ = 0;
  pictureFramebuffer_ = pictureColour_ = 0;
  size_ = sceneSize_ = glm::ivec2(0);
  samples_ = 0;
  askedSamples_ = -1;
  ready_ = false;
  hasFrame_ = false;
}

bool RenderTarget::Resize(glm::ivec2 size, glm::ivec2 sceneSize, int samples, bool keepPicture,
                          std::string& error) {
  // The inner max keeps the upper bound at 1 or more when a window side is 0. For a 1280x720
  // picture, a 1600x360 view becomes 1280x360.
  sceneSize = glm::clamp(sceneSize, glm::ivec2(1), glm::max(size, glm::ivec2(1)));
  // Compares the samples asked for, not those given: asking for 16 where the driver allows 8 would
  // otherwise rebuild the buffers on every call.
  if (size == size_ && sceneSize == sceneSize_ && samples == askedSamples_ &&
      keepPicture == askedKeep_ && ready_)
    return true;
  Release();
  // An empty size counts as success, but ready_ stays false, so ResolveScene and Present do
  // nothing.
  if (size.x <= 0 || size.y <= 0) return true;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int given = std::clamp(samples, 0, static_cast<int>(maxSamples));
  // One sample smooths nothing, yet would rule out the direct path below.
  if (given == 1) given = 0;

  // With no samples and a 1280x720 picture, a 1280x720 view is direct and needs no framebuffer of
  // its own, while a 640x360 view gets one.
  const bool direct = given == 0 && sceneSize == size;
  bool complete = true;
  if (direct || keepPicture) {
    pictureColour_ = Renderbuffer(GL_RGBA8, size, 0);
    // Depth belongs to whichever framebuffer the view is drawn into, so its size and samples must
    // match that colour buffer's.
    depth_ = Renderbuffer(GL_DEPTH_COMPONENT24, direct ? size : sceneSize, given);
    complete = Framebuffer(pictureFramebuffer_, pictureColour_, direct ? depth_ : 0);
  } else {
    depth_ = Renderbuffer(GL_DEPTH_COMPONENT24, sceneSize, given);
  }
  if (!direct) {
    sceneColour_ = Renderbuffer(GL_RGBA8, sceneSize, given);
    complete = Framebuffer(sceneFramebuffer_, sceneColour_, depth_) && complete;
    // Samples are resolved at the view's own size before it is scaled, and before they reach
    // the window's buffer, whose format OpenGL ES does not let a resolve change.
    if (given > 0 && (sceneSize != size || !keepPicture)) {
      resolveColour_ = Renderbuffer(GL_RGBA8, sceneSize, 0);
      complete = Framebuffer(resolveFramebuffer_, resolveColour_, 0) && complete;
    }
  }
  if (!complete) {
    error = "the graphics driver cannot make a " + std::to_string(sceneSize.x) + "x" +
            std::to_string(sceneSize.y) + " frame buffer with " + std::to_string(given) +
            " samples for a " + std::to_string(size.x) + "x" + std::to_string(size.y) + " picture";
    Release();
    return false;
  }
  size_ = size;
  sceneSize_ = sceneSize;
  samples_ = given;
  askedSamples_ = samples;
  askedKeep_ = keepPicture;
  ready_ = true;
  return true;
}

void RenderTarget::BindScene() const {
  glBindFramebuffer(GL_FRAMEBUFFER, direct() ? pictureFramebuffer_ : sceneFramebuffer_);
  glViewport(0, 0, sceneSize_.x, sceneSize_.y);
}

void RenderTarget::ResolveScene() const {
  if (!ready_ || direct()) return;
  // Without a picture of its own, framebuffer 0 (the window's) is where the picture goes.
  if (resolveFramebuffer_) {
    Blit(sceneFramebuffer_, sceneSize_, resolveFramebuffer_, sceneSize_);
    Blit(resolveFramebuffer_, sceneSize_, pictureFramebuffer_, size_);
  } else {
    // Reached when scaling without samples, or when resolving at full size into a kept picture;
    // one blit is enough for either.
    Blit(sceneFramebuffer_, sceneSize_, pictureFramebuffer_, size_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::BindPicture() const {
  glBindFramebuffer(GL_FRAMEBUFFER, pictureFramebuffer_);
  glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::Present(glm::ivec2 windowSize) const {
  if (!ready_) return;
  if (pictureFramebuffer_) Blit(pictureFramebuffer_, size_, 0, windowSize);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Set only here and cleared by Release, so after a rebuild Read fails until another frame is
  // presented.
  hasFrame_ = true;
}

bool RenderTarget::Read(TextureImage& out) const {
  if (!hasFrame_ || !pictureFramebuffer_) return false;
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
