/*
 * Ties a collider's enabled life to the physics world: enabling registers it and watches its
 * transform, disabling or destruction undoes both. While it is registered, moves and shape edits
 * are passed on as notes to the world. The plain-root helpers place a local point without a
 * matrix.
 */
#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() {
  // Found once: a level's thousands of colliders join at load (the world lives as long as
  // the runtime, and a collider never changes runtime).
  if (!world_) world_ = &runtime().GetSystem<PhysicsWorld>();
  OnJoining();
  world_->Register(*this);
  object().AddTransformWatcher(*this);
}

void Collider::OnPlacementChanged(Object& /*object*/) {
  // A negative proxy_ means not registered, so there is nothing to note; the hook below runs
  // either way.
  if (world_ && proxy_ >= 0) world_->NoteMoved(*this);
  OnTransformChanged();
}

void Collider::OnDisable() {
  StopWatching();
  if (world_) world_->Unregister(*this);
}

Collider::~Collider() {
  StopWatching();
  if (world_ && proxy_ >= 0) world_->Unregister(*this);
}

void Collider::MarkChanged() {
  if (world_ && proxy_ >= 0) world_->NoteChanged(*this);
}

ShapeMemo* Collider::worldShapes() const {
  return world_ ? &world_->shapes_ : nullptr;
}

uint32_t Collider::layerBit() const {
  const std::string& layer = object().layer();
  // Before the first enable world_ is null, so the name table answers directly.
  return world_ ? world_->LayerBitOf(layer) : Physics::LayerBit(layer);
}

bool Collider::OnPlainRoot() const {
  static constexpr glm::vec3 kUnscaled(1.0f);
  const Transform& t = transform();
  return !object().parent() && t.unturned() &&
         std::memcmp(&t.localScale(), &kUnscaled, sizeof kUnscaled) == 0;
}

glm::vec3 Collider::PlainRootPoint(const glm::vec3& local) const {
  const glm::vec3& p = transform().localPosition();
  const glm::vec3& k = local;
  // For k = (1, 2, 3) and p = (10, 0, 5) the sums give (11, 2, 8).
  return glm::vec3((k.x + 0.0f * k.y) + (0.0f * k.z + p.x), (0.0f * k.x + k.y) + (0.0f * k.z + p.y),
                   (0.0f * k.x + 0.0f * k.y) + (k.z + p.z));
}

}  // namespace engine
