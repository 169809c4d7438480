#pragma once
// The base of every behaviour: lifecycle steps, routines and deferred calls.
//
// A component class declares itself with KESTREL_COMPONENT(Class) and may describe its
// scene-settable fields and callable methods in a static Describe(TypeBuilder<Class>&);
// that one description serves scene files, callback lists, deferred calls and scripts.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistrar.h"

namespace engine {

class Object;
class Runtime;
class Transform;
class Collider;
struct ControllerHit;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const TypeInfo& type() const = 0;

  Object& object() const { return *object_; }
  Transform& transform() const;  // inline, below the object's class
  Runtime& runtime() const;      // inline, below the object's class
  /// The object's name.
  const std::string& name() const;

  /// The component's own switch; a disabled component gets no steps.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the scene.
  bool isActiveAndEnabled() const;
  bool created() const { return created_; }
  /// Gets its per-frame steps in the frame `frame` (the low 32 bits of the frame count):
  /// enabled, started, and not enabled during this very frame.
  bool ReadyToStep(uint32_t frame) const { return steppable_ && enabledFrame_ != frame; }

  template <typename T>
  T* GetComponent() const;

  // Timed routines and deferred calls (run on game time) ---------------------------------
  /// Runs the routine at once up to its first wait; it stops with this object.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  /// Calls the described method `method` after `seconds` of game time.
  void Invoke(std::string_view method, float seconds);
  bool IsInvoking(std::string_view method) const;
  void CancelInvoke();
  /// Cancels only the deferred calls of `method` still to come.
  void CancelInvoke(std::string_view method);

  // Lifecycle steps ---------------------------------------------------------------------
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// A trigger volume of this object and another collider came to overlap.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  /// This object's character controller touched a solid collider during a move.
  virtual void OnControllerHit(const ControllerHit& /*hit*/) {}
  /// The app lost (true) or regained (false) focus.
  virtual void OnAppPause(bool /*paused*/) {}

 private:
  friend class Object;
  friend class Runtime;
  friend class SceneBuilder;
  Object* object_ = nullptr;
  // One byte of flags: a level holds many thousands of components.
  bool enabled_ : 1 = true;
  bool created_ : 1 = false;
  bool started_ : 1 = false;
  bool enableDelivered_ : 1 = false;  // OnEnable ran and OnDisable has not yet
  bool startQueued_ : 1 = false;
  // Both flags above, kept beside them (in bytes that were padding): one test a step. The
  // two flags are set only through these, which keep it.
  bool steppable_ = false;
  void SetStarted(bool started) {
    started_ = started;
    steppable_ = enableDelivered_ && started_;
  }
  void SetEnableDelivered(bool delivered) {
    enableDelivered_ = delivered;
    steppable_ = enableDelivered_ && started_;
  }
  uint32_t order_ = 0;  // position in scene order, refreshed when the tree changes
  // The low 32 bits of the frame count it was enabled in; only ever compared for equality
  // with the frame now, so the count wrapping round (after two years at 60 frames a
  // second) costs one frame of updates at worst. Four bytes: derived fields fill the rest.
  uint32_t enabledFrame_ = 0;
};

}  // namespace engine

/// Declares a component class: its type description and its registration by class name.
#define KESTREL_COMPONENT(Type)                                               \
 public:                                                                      \
  static const ::engine::TypeInfo& StaticType() {                             \
    return ::engine::TypeRegistrar<Type>::Info(#Type);                        \
  }                                                                           \
  /* Safe to call while the type is being described. */                       \
  static constexpr const char* StaticTypeName() {                             \
    return #Type;                                                             \
  }                                                                           \
  const ::engine::TypeInfo& type() const override {                           \
    return StaticType();                                                      \
  }                                                                           \
                                                                              \
 private:                                                                     \
  friend struct ::engine::TypeRegistrar<Type>;                                \
  static inline const ::engine::TypeRegistrar<Type> kestrelRegistrar_{#Type}; \
                                                                              \
 public:

// Component classes use objects and describe themselves: bring both in with this header.
#include "engine/core/Object.h"

namespace engine {

// Asked many times a frame (a runner asks for its transform a dozen times).
inline Transform& Component::transform() const {
  return object_->transform();
}
inline Runtime& Component::runtime() const {
  return object_->runtime();
}

}  // namespace engine
