#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

ShadowMap::ShadowMap(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::BeginDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

glm::mat4 ShadowMap::Fit(const ShadowView& view, const glm::vec3& lightDirection, int mapSize) {
  // A sphere around the slice of the view keeps the map's size the same as the camera turns.
  const float tanHalf = std::tan(view.verticalFov * 0.5f);
  std::array<glm::vec3, 8> corners;
  const float depths[2] = {view.nearClip, std::max(view.distance, view.nearClip + 0.01f)};
  for (int d = 0; d < 2; ++d) {
    const float h = tanHalf * depths[d], w = h * view.aspect;
    const glm::vec3 c = view.eye + view.forward * depths[d];
    for (int i = 0; i < 4; ++i)
      corners[static_cast<size_t>(d * 4 + i)] =
          c + view.right * (i & 1 ? w : -w) + view.up * (i & 2 ? h : -h);
  }
  glm::vec3 centre(0.0f);
  for (const auto& p : corners) centre += p / 8.0f;
  float radius = 0.0f;
  for (const auto& p : corners) radius = std::max(radius, glm::length(p - centre));
  radius = std::ceil(radius * 16.0f) / 16.0f;

  const glm::vec3 l = glm::normalize(lightDirection);
  const glm::vec3 upHint = std::abs(l.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // Turned toward the light about a fixed point, so that where the slice lies in light space
  // can be rounded to whole texels: then shadow edges do not crawl while the camera moves.
  const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), l, upHint);
  const glm::vec3 c = glm::vec3(lightView * glm::vec4(centre, 1.0f));
  const float texel = 2.0f * radius / static_cast<float>(mapSize);
  const glm::vec2 snapped = glm::floor(glm::vec2(c) / texel) * texel;
  const float reach = radius + 60.0f;  // casters above the slice still throw their shadow
  const float depth = -c.z;            // of the centre, along the light
  const glm::mat4 projection =
      glm::ortho(snapped.x - radius, snapped.x + radius, snapped.y - radius, snapped.y + radius,
                 depth - reach, depth + radius);
  return projection * lightView;
}

}  // namespace engine
