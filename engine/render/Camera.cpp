/*
 * Derives the view and projection from the transform and the lens fields on every call, and uses
 * them to map world points to pixels and back. Enabling adds the camera to the runtime's render
 * registry; disabling or destroying it takes it out.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Camera* Camera::main(Runtime& runtime) {
  return RenderRegistry::Of(runtime).mainCamera();
}

glm::mat4 Camera::viewMatrix() const {
  // The world keeps x right, y up and z forward, so the view mirrors z into OpenGL's
  // "looks down -z": the rows are right, up and back.
  const Transform& t = transform();
  const glm::vec3 p = t.position();
  const glm::vec3 r = t.right(), u = t.up(), f = t.forward();
  glm::mat4 v(1.0f);
  for (int i = 0; i < 3; ++i) {
    // glm indexes by column first, so these writes fill rows 0 to 2.
    v[i][0] = r[i];
    v[i][1] = u[i];
    v[i][2] = -f[i];
  }
  v[3][0] = -glm::dot(r, p);
  v[3][1] = -glm::dot(u, p);
  // Positive because the third row is already negated.
  v[3][2] = glm::dot(f, p);
  return v;
}

glm::mat4 Camera::projectionMatrix(float aspectRatio) const {
  const float fov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f));
  const float nearZ = std::max(nearClip, 1e-4f);
  // Far stays beyond near, since equal planes would make the projection divide by zero.
  const float farZ = std::max(farClip, nearZ * 1.001f);
  return glm::perspective(fov, aspectRatio > 0.0f ? aspectRatio : 1.0f, nearZ, farZ);
}

float Camera::aspect() const {
  const glm::ivec2 size = runtime().screenSize();
  return size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 clip = projectionMatrix(aspect()) * viewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec2 screen(runtime().screenSize());
  // Distance along the view direction in world units, not a depth buffer value; negative behind
  // the camera.
  const float depth = glm::dot(world - transform().position(), transform().forward());
  // w is zero in the plane through the eye, where no projection exists, so the screen's centre is
  // returned.
  if (clip.w == 0.0f) return {screen * 0.5f, depth};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc * 0.5f + 0.5f) * screen, depth};
}

void Camera::ScreenPointToRay(const glm::vec2& pixel, glm::vec3& origin,
                              glm::vec3& direction) const {
  const glm::vec2 screen(runtime().screenSize());
  // Pixels count from the lower left: (400, 300) on an 800 by 600 screen gives (0, 0).
  const glm::vec2 ndc = pixel / glm::max(screen, glm::vec2(1.0f)) * 2.0f - 1.0f;
  const glm::mat4 inverse = glm::inverse(projectionMatrix(aspect()) * viewMatrix());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
  // The ray starts on the near plane, not at the camera's position.
  origin = glm::vec3(nearPoint) / nearPoint.w;
  direction = glm::normalize(glm::vec3(farPoint) / farPoint.w - origin);
}

void Camera::OnEnable() {
  RenderRegistry::Of(runtime()).Add(*this);
}

void Camera::OnDisable() {
  if (registry_) registry_->Remove(*this);
}

Camera::~Camera() {
  // Covers destruction while still registered.
  if (registry_) registry_->Remove(*this);
}

}  // namespace engine
