#pragma once
// The depth of the scene as the main light sees it, over the part of the view near the
// camera; the lit shader compares against it to darken what lies in shadow.
#include <glm/glm.hpp>

namespace engine {

/// The view a shadow map is fitted to.
struct ShadowView {
  glm::vec3 eye{0.0f};
  glm::vec3 forward{0.0f, 0.0f, 1.0f};
  glm::vec3 right{1.0f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 1.0f, 0.0f};
  float verticalFov = 1.0f;  // radians
  float aspect = 1.0f;
  float nearClip = 0.3f;
  float distance = 35.0f;  // shadows reach this far from the camera
};

class ShadowMap {
 public:
  /// A map of `size` x `size` texels.
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Light projection * view covering the view's first `distance` units, for a light
  /// travelling along `lightDirection`. Snapped to whole texels so that shadows stay still
  /// while the camera moves.
  static glm::mat4 Fit(const ShadowView& view, const glm::vec3& lightDirection, int mapSize);

  /// Binds the map for drawing depth (viewport, cleared).
  void BeginDrawing() const;
  unsigned int texture() const { return texture_; }
  int size() const { return size_; }

 private:
  int size_;
  unsigned int texture_ = 0;
  unsigned int framebuffer_ = 0;
};

}  // namespace engine
