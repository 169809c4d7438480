#pragma once
// The physics of one runtime: every enabled collider, the broad phase, trigger reports.
//
// Colliders join when enabled and leave when disabled, hidden or removed. Moves are
// noticed through the objects' transform listeners and applied to the broad phase lazily,
// just before the next query, so resting colliders cost nothing per frame.
//
// The physics step (frame step 4, only while game time runs) compares the overlaps of
// every collider that moved since the last step with those it had, and delivers trigger
// entries and exits: to the trigger object's active components first, then the other's.
// A character controller moves during per-frame steps, after the physics step, so what a
// move newly overlaps is reported at the next physics step (the start of the next frame),
// found along the whole path it travelled since the last step.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/System.h"
#include "engine/physics/BroadPhaseGrid.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeMemo.h"
#include "engine/physics/TriggerTracker.h"

namespace engine {

class Runtime;

class PhysicsWorld : public System {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void OnPhysics(float dt) override;

  /// See Physics::Raycast.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit* hit = nullptr, uint32_t layerMask = Physics::kDefaultRaycastLayers,
               const Collider* ignore = nullptr);
  /// Colliders taking part whose world boxes touch `bounds`, solid and trigger.
  void Overlapping(const Bounds& bounds, std::vector<Collider*>& out);
  /// Colliders taking part.
  size_t colliderCount() const { return grid_.size(); }
  /// Physics steps run so far (none while no collider takes part).
  uint64_t stepCount() const { return steps_; }

  // Called by colliders ------------------------------------------------------------------
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  /// The collider's transform changed. Inline: a mover's every move comes here.
  void NoteMoved(Collider& collider);
  /// A shape field of the collider changed.
  void NoteChanged(Collider& collider);
  /// Brings cached shapes and the broad phase up to date with every move so far. Inline: a
  /// mover's step asks three times a frame, mostly with nothing to do.
  void Flush() {
    if (!dirty_.empty()) FlushNow();
  }
  /// The mask bit of a layer name, as Physics::LayerBit, found once per name: names are
  /// shared (the same text has the same address).
  uint32_t LayerBitOf(const std::string& layer) {
    // Inline for the name asked last: a move asks for each collider it meets.
    return lastLayer_.first == &layer ? lastLayer_.second : LayerBitOfAny(layer);
  }

 private:
  /// A collider placed where no number can say: kept out of every query, said once.
  void WarnOutside(Collider& collider);
  friend class TriggerTracker;
  friend class Collider;
  void MarkDirty(Collider& collider);
  void FlushNow();
  void AddMover(Collider& collider);
  void Deliver(const TriggerTracker::Event& event);

  Runtime& runtime_;
  BroadPhaseGrid grid_;
  std::vector<Collider*> slots_;  ///< by proxy id
  std::vector<int> freeIds_;
  std::vector<int> dirty_;
  std::vector<int> movers_;  ///< character controllers and colliders that have moved
  std::unordered_map<int, int> moverSlots_;  ///< place in movers_, by id
  uint32_t LayerBitOfAny(const std::string& layer);
  std::vector<std::pair<const std::string*, uint32_t>> layerBits_;
  std::pair<const std::string*, uint32_t> lastLayer_{nullptr, 0};
  TriggerTracker triggers_;
  ShapeMemo shapes_;
  std::vector<TriggerTracker::Event> events_;
  std::vector<TriggerTracker::Event> delivering_;
  /// The ids the last Overlapping found (each once), and what it asked about.
  std::vector<int> scratch_;
  struct LastQuery {
    bool valid = false;
    Bounds box;
    uint64_t changes = 0;  ///< the grid's count of changes just after it
  };
  LastQuery lastQuery_;
  uint64_t steps_ = 0;
};

inline void PhysicsWorld::MarkDirty(Collider& collider) {
  if (collider.dirty_) return;
  collider.dirty_ = true;
  dirty_.push_back(collider.proxy_);
}

inline void PhysicsWorld::NoteMoved(Collider& collider) {
  if (collider.proxy_ < 0) return;
  MarkDirty(collider);
  if (!collider.hasMoved_) {
    collider.hasMoved_ = true;
    AddMover(collider);
  }
  triggers_.Queue(collider.proxy_);
}

}  // namespace engine
