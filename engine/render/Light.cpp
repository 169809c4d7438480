/*
 * Adds the light to its runtime's render registry when enabled; disabling or destroying it removes
 * it if registry_ is set.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

glm::vec3 Light::direction() const {
  return glm::normalize(transform().forward());
}

void Light::OnEnable() {
  RenderRegistry::Of(runtime()).Add(*this);
}

void Light::OnDisable() {
  if (registry_) registry_->Remove(*this);
}

Light::~Light() {
  if (registry_) registry_->Remove(*this);
}

}  // namespace engine
