/*
 * Keeps each registered collider in a slot whose index is its id in the grid, the trigger tracker
 * and the mover list. Moves and shape changes only flag a collider and queue its id; Flush then
 * refreshes the grid, and must run before a query or step reads it. A step collects trigger events
 * first and delivers them afterwards, because handlers may change membership. Ids are reused, so
 * Unregister clears what is kept under one before freeing it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SafeCall.h"
#include "engine/core/SystemRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

KESTREL_SYSTEM(PhysicsWorld, SystemOrder::Physics);

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {}

// Colliders may outlive the world, so each drops its pointer to it and the id that had meaning
// only here.
PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : slots_)
    if (c) {
      c->proxy_ = -1;
      c->world_ = nullptr;
      c->inMovers_ = false;
    }
}

// ---------------------------------------------------------------------------------------
// Membership
// ---------------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
  if (collider.proxy_ >= 0) return;
  int id;
  if (!freeIds_.empty()) {
    id = freeIds_.back();
    freeIds_.pop_back();
  } else {
    id = int(slots_.size());
    slots_.push_back(nullptr);
  }
  slots_[id] = &collider;
  // Undoes the pause OnPhysics makes once no collider is left.
  TakePart(SystemPhase::Physics, true);
  collider.world_ = this;
  // Found before the collider has its id: a level's thousands joining would only push each
  // other out of the memo of shapes.
  const Bounds bounds = collider.ComputeShape().Aabb();
  collider.proxy_ = id;
  collider.dirty_ = false;
  collider.hasMoved_ = false;
  if (grid_.Insert(id, bounds)) WarnOutside(collider);
  // Characters are movers from the start; others join on their first NoteMoved. AddMover stores
  // proxy_, so the id must be set by now.
  if (collider.isCharacter()) AddMover(collider);
  triggers_.Queue(id);
}

void PhysicsWorld::WarnOutside(Collider& collider) {
  Log::EngineWarning("physics: the collider of '" + collider.object().Path() +
                     "' has a position or size that is not finite or beyond the world's reach; "
                     "it is left out of collisions, triggers and rays");
}

void PhysicsWorld::Unregister(Collider& collider) {
  const int id = collider.proxy_;
  // The slot must still hold this very collider, or a stale id would evict another one.
  if (id < 0 || size_t(id) >= slots_.size() || slots_[id] != &collider) return;
  grid_.Remove(id);
  triggers_.Forget(id);
  shapes_.Forget(id);
  if (collider.inMovers_) {
    // The last mover fills the gap, so nothing shifts: removing 4 from {4, 7, 9} gives {9, 7},
    // with 9 now at place 0. The erase comes last because, when the collider is itself the last
    // mover, the line that records the new place writes its own entry.
    const int slot = moverSlots_.at(id);
    const int last = movers_.back();
    movers_[size_t(slot)] = last;
    moverSlots_[last] = slot;
    movers_.pop_back();
    moverSlots_.erase(id);
    collider.inMovers_ = false;
  }
  slots_[id] = nullptr;
  // dirty_ may still list this id; FlushNow skips it while the slot is empty or its new holder is
  // not dirty.
  freeIds_.push_back(id);
  collider.proxy_ = -1;
  collider.dirty_ = false;
}

void PhysicsWorld::AddMover(Collider& collider) {
  if (collider.inMovers_) return;
  collider.inMovers_ = true;
  moverSlots_[collider.proxy_] = int(movers_.size());
  movers_.push_back(collider.proxy_);
}

uint32_t PhysicsWorld::LayerBitOfAny(const std::string& layer) {
  for (const auto& [name, bit] : layerBits_)
    if (name == &layer) {
      lastLayer_ = {name, bit};
      return bit;
    }
  const uint32_t bit = Physics::LayerBit(layer);
  // Only the address is kept and compared, so a name must keep its address and text for as long as
  // this world uses it.
  layerBits_.emplace_back(&layer, bit);
  lastLayer_ = layerBits_.back();
  return bit;
}

void PhysicsWorld::NoteChanged(Collider& collider) {
  if (collider.proxy_ < 0) return;
  MarkDirty(collider);
  triggers_.Queue(collider.proxy_);
}

void PhysicsWorld::FlushNow() {
  for (int id : dirty_) {
    Collider* c = slots_[id];
    if (!c || !c->dirty_) continue;
    if (grid_.Update(id, c->ComputeShape().Aabb())) WarnOutside(*c);
    c->dirty_ = false;
  }
  dirty_.clear();
}

// ---------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------

void PhysicsWorld::Overlapping(const Bounds& bounds, std::vector<Collider*>& out) {
  Flush();
  scratch_.clear();
  lastQuery_.box = bounds;  // before `out` grows: it may hold `bounds`
  grid_.Query(lastQuery_.box, scratch_);
  lastQuery_.valid = true;
  // Compared with the grid's current count, this tells whether the ids in scratch_ may be out of
  // date.
  lastQuery_.changes = grid_.changes();
  for (int id : scratch_)
    if (Collider* c = slots_[id]) out.push_back(c);
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit* hit, uint32_t layerMask, const Collider* ignore) {
  const float length = glm::length(direction);
  // The negated comparisons also turn away NaN, which fails every ordered test.
  if (!(maxDistance >= 0.0f) || !(length > 1e-12f) || !std::isfinite(length)) return false;
  const glm::vec3 unit = direction / length;
  Flush();
  float best = maxDistance;
  Collider* found = nullptr;
  glm::vec3 normal(0.0f);
  // The callback returns the reach still open: with maxDistance 10 and a hit at 6, later shapes
  // are tested only up to 6.
  grid_.Raycast(origin, unit, maxDistance, [&](int id) {
    Collider* c = slots_[id];
    if (!c || c == ignore || c->isTrigger || !(c->layerBit() & layerMask)) return best;
    float t = 0.0f;
    glm::vec3 n(0.0f);
    // A first hit exactly at maxDistance counts; after that, an equal distance keeps the earlier
    // find.
    if (ShapeGeometry::Raycast(c->ComputeShape(), origin, unit, best, t, n) &&
        (!found || t < best)) {
      best = t;
      found = c;
      normal = n;
    }
    return best;
  });
  if (!found) return false;
  if (hit) {
    hit->collider = found;
    hit->distance = best;
    hit->point = origin + unit * best;
    hit->normal = normal;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// The physics step
// ---------------------------------------------------------------------------------------

void PhysicsWorld::OnPhysics(float /*dt*/) {
  ++steps_;
  Flush();
  events_.clear();
  triggers_.Step(*this, events_);
  // Handlers may hide, remove or move anything; each event checks its two sides again.
  delivering_.swap(events_);
  for (const auto& event : delivering_) Deliver(event);
  delivering_.clear();
  // With no collider left, the next steps would find nothing until one registers.
  if (slots_.size() == freeIds_.size()) TakePart(SystemPhase::Physics, false);
}

void PhysicsWorld::Deliver(const TriggerTracker::Event& event) {
  // The locked pointers keep both colliders alive until the handlers have run.
  auto first = std::static_pointer_cast<Collider>(event.first.lock());
  auto second = std::static_pointer_cast<Collider>(event.second.lock());
  if (!first || !second) return;
  // A handler of an earlier event may have hidden or removed either side.
  if (!first->registered() || !second->registered()) return;
  if (first->object().destroyed() || second->object().destroyed()) return;
  for (auto* side : {first.get(), second.get()}) {
    Collider& other = side == first.get() ? *second : *first;
    const auto components = side->object().components();
    for (const auto& c : components) {
      // Asked just before each call, since a handler run earlier in this loop may have disabled
      // the component.
      if (!c->isActiveAndEnabled()) continue;
      if (event.enter)
        SafeCall(*c, "trigger enter", [&] { c->OnTriggerEnter(other); });
      else
        SafeCall(*c, "trigger exit", [&] { c->OnTriggerExit(other); });
    }
  }
}

}  // namespace engine
