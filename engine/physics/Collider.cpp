#include "engine/physics/Collider.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::OnEnable() {
  world_ = &runtime().GetSystem<PhysicsWorld>();
  OnJoining();
  world_->Register(*this);
  listener_ = object().AddTransformListener([this](Object&) {
    if (world_ && proxy_ >= 0) world_->NoteMoved(*this);
    OnTransformChanged();
  });
}

void Collider::OnDisable() {
  if (listener_) object().RemoveTransformListener(listener_);
  listener_ = 0;
  if (world_) world_->Unregister(*this);
}

Collider::~Collider() {
  if (world_ && proxy_ >= 0) world_->Unregister(*this);
}

void Collider::MarkChanged() {
  if (world_ && proxy_ >= 0) world_->NoteChanged(*this);
}

uint32_t Collider::layerBit() const {
  const std::string& layer = object().layer();
  if (layerBit_ == 0 || &layer != layerName_) {
    layerName_ = &layer;
    layerBit_ = Physics::LayerBit(layer);
  }
  return layerBit_;
}

}  // namespace engine
