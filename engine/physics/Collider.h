#pragma once
// The base of every collider: a volume that follows its object's transform.
//
// A collider takes part in physics while its component is enabled and its object shown:
// it registers with the runtime's PhysicsWorld when enabled and leaves when disabled,
// hidden or removed. A solid collider blocks character controllers and ray casts; a
// trigger volume (isTrigger) reports entries and exits of movers instead.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeMemo.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component, private TransformWatcher {
  KESTREL_COMPONENT(Collider)
 public:
  /// Centre of the volume in the object's space.
  glm::vec3 center{0.0f};
  /// A trigger volume reports overlaps and blocks nothing.
  bool isTrigger = false;

  /// The world axis-aligned box around the volume.
  Bounds bounds() const { return worldShape().Aabb(); }
  /// The volume in world space, from the transform as it is now.
  Shape worldShape() const { return ComputeShape(); }
  /// Taking part in physics (enabled, object shown).
  bool registered() const { return proxy_ >= 0; }
  /// Call after changing a shape field (size, radius, center...) of an enabled collider;
  /// moves of the object are noticed without it.
  void MarkChanged();
  /// The mask bit of the object's layer.
  uint32_t layerBit() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

  static void Describe(TypeBuilder<Collider>& t) {
    t.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
  }

 protected:
  virtual Shape ComputeShape() const = 0;
  /// Character controllers are always movers and sweep their moves for triggers.
  virtual bool isCharacter() const { return false; }
  /// Called just before the collider joins the world (controllers fix their shape here).
  virtual void OnJoining() {}
  /// The transform changed (after the change).
  virtual void OnTransformChanged() {}
  /// How far the volume travelled by its own moves since the last physics step; the
  /// trigger test sweeps it along that path.
  virtual glm::vec3 travelSinceStep() const { return glm::vec3(0.0f); }
  /// The physics step has looked at this collider's overlaps.
  virtual void OnStepped() {}
  PhysicsWorld* world() const { return world_; }
  void OnPlacementChanged(Object& object) override;
  /// Another collider's shape (what the broad phase holds, after PhysicsWorld::Flush).
  static Shape shapeOf(const Collider& c) { return c.ComputeShape(); }
  /// The world's memo of shapes while this collider takes part in physics (else null), and
  /// its place there.
  ShapeMemo* shapeMemo() const { return proxy_ >= 0 ? worldShapes() : nullptr; }
  int proxy() const { return proxy_; }
  /// The shape `make` gives for `inputs` at the transform as it is, from the world's memo
  /// when it holds one made from exactly these; a joining collider skips the memo.
  template <typename Make>
  Shape KeptShape(const ShapeMemo::Inputs& inputs, Make make) const;
  /// A root object neither turned nor scaled, to the bit: its matrix is the identity moved to
  /// its position, so a shape follows without one (a level's tiles, obstacles and coins).
  bool OnPlainRoot() const;
  /// On a plain root, where `local` lies: the matrix product's own sums with the identity's
  /// ones and zeros (products with a zero are kept: they decide the sign of a zero and carry
  /// a NaN), so the same bits.
  glm::vec3 PlainRootPoint(const glm::vec3& local) const;

 private:
  friend class PhysicsWorld;
  friend class TriggerTracker;
  ShapeMemo* worldShapes() const;

  // In this order the flags share a word with isTrigger, and the whole stays small: a level
  // holds tens of thousands of colliders, so what only a few need (a mover's place in the
  // world's list, layer bits) is kept by the world.
  bool dirty_ = false;     ///< the broad phase lags behind the transform
  bool hasMoved_ = false;  ///< moved since it joined: a "moved body" for trigger reports
  bool inMovers_ = false;  ///< on the world's list of movers
  PhysicsWorld* world_ = nullptr;
  int proxy_ = -1;
  // No copy of the shape is kept: a level's resting colliders would hold thousands, and a
  // shape is quickly made again from the transform for the few that a query reaches (the
  // world keeps the last few, see ShapeMemo).
};

template <typename Make>
Shape Collider::KeptShape(const ShapeMemo::Inputs& inputs, Make make) const {
  ShapeMemo* memo = shapeMemo();
  if (!memo) return make();
  const uint32_t version = transform().version();
  if (const Shape* kept = memo->Find(proxy(), version, inputs)) return *kept;
  Shape shape = make();
  memo->Keep(proxy(), version, inputs, shape);
  return shape;
}

}  // namespace engine
