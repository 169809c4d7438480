#pragma once
// A perspective view of the scene. The main camera is the one tagged "MainCamera", else the
// first one switched on.
//
// Scene fields: "fieldOfView" (vertical, degrees), "nearClip", "farClip". The camera looks
// along its object's forward axis (+z), with its up axis up and +x to the right on screen.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

class RenderRegistry;

class Camera : public Component {
  KESTREL_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;

  /// The main camera of the runtime's scene, or nullptr.
  static Camera* main(Runtime& runtime);

  /// World to view space (OpenGL convention: the view looks down -z).
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix(float aspect) const;
  /// Pixels of the screen (origin bottom-left) and depth along the view, for a world point.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// The world ray through a screen pixel (origin bottom-left): origin on the near plane.
  void ScreenPointToRay(const glm::vec2& pixel, glm::vec3& origin, glm::vec3& direction) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  static void Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip);
  }

 private:
  friend class RenderRegistry;
  RenderRegistry* registry_ = nullptr;
  float aspect() const;
};

}  // namespace engine
