/*
 * Lists the enabled mesh renderers, cameras and lights as unowned pointers. A component's
 * registry_ is the membership test: Add does nothing when it already points here, Remove nothing
 * when it does not. Renderers also carry their index in the list, which must match their place
 * there for removal to work.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

KESTREL_SYSTEM(RenderRegistry, SystemOrder::RenderRegistry);

RenderRegistry& RenderRegistry::Of(Runtime& runtime) {
  return runtime.GetSystem<RenderRegistry>();
}

// Components that outlive the registry must not call back into it, so their pointers are cleared.
RenderRegistry::~RenderRegistry() {
  for (auto* r : renderers_) r->registry_ = nullptr;
  for (auto* c : cameras_) c->registry_ = nullptr;
  for (auto* l : lights_) l->registry_ = nullptr;
}

void RenderRegistry::Add(MeshRenderer& renderer) {
  if (renderer.registry_ == this) return;
  renderer.registry_ = this;
  renderer.registryIndex_ = renderers_.size();
  renderers_.push_back(&renderer);
}

void RenderRegistry::Remove(MeshRenderer& renderer) {
  if (renderer.registry_ != this) return;
  // Swap with the last: many renderers come and go (coins, track pieces), order is free.
  const size_t index = renderer.registryIndex_;
  // Of four renderers, removing index 1 moves the one at 3 into its place and gives it index 1.
  // Removing the last one writes it onto itself before the pop, so it needs no special case.
  MeshRenderer* last = renderers_.back();
  renderers_[index] = last;
  last->registryIndex_ = index;
  renderers_.pop_back();
  renderer.registry_ = nullptr;
}

// Cameras and lights are few; they keep the order they came in.
void RenderRegistry::Add(Camera& camera) {
  if (camera.registry_ == this) return;
  camera.registry_ = this;
  cameras_.push_back(&camera);
}

void RenderRegistry::Remove(Camera& camera) {
  if (camera.registry_ != this) return;
  std::erase(cameras_, &camera);
  camera.registry_ = nullptr;
}

void RenderRegistry::Add(Light& light) {
  if (light.registry_ == this) return;
  light.registry_ = this;
  lights_.push_back(&light);
}

void RenderRegistry::Remove(Light& light) {
  if (light.registry_ != this) return;
  std::erase(lights_, &light);
  light.registry_ = nullptr;
}

Camera* RenderRegistry::mainCamera() const {
  // With several tagged cameras, the one switched on earliest wins.
  for (Camera* c : cameras_)
    if (c->object().CompareTag("MainCamera")) return c;
  return cameras_.empty() ? nullptr : cameras_.front();
}

}  // namespace engine
