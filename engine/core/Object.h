#pragma once
// An object of a scene: name, tag, layer, shown flag, transform, children, components.
//
// Objects are made by the Runtime (scene load, CreateObject, Instantiate) and owned by
// their parent or scene; game code holds ObjectRef handles, never owning pointers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentList.h"
#include "engine/core/InternedName.h"
#include "engine/core/PoolAllocator.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Object;
class Runtime;
class Scene;
struct TypeInfo;
template <typename T>
class TypeBuilder;

/// Told whenever an object's world placement may have changed (after the change). Kept in
/// a list threaded through the watchers themselves: watching costs an object no allocation.
class TransformWatcher {
 public:
  virtual void OnPlacementChanged(Object& object) = 0;

 protected:
  TransformWatcher() = default;
  ~TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;
  /// Leaves the list of the object watched, if any.
  void StopWatching();

 private:
  friend class Object;
  /// The next watcher of the same object; the last one holds the object itself, marked by
  /// its low bit (objects are aligned), and one that watches nothing holds zero. So the
  /// watched object needs no field of its own: a level holds tens of thousands of colliders.
  uintptr_t next_ = 0;
  static constexpr uintptr_t kLast = 1;
  TransformWatcher* NextWatcher() const {
    return next_ & kLast ? nullptr : reinterpret_cast<TransformWatcher*>(next_);
  }
  /// The object watched, found at the end of the list, or nullptr.
  Object* Watched() const;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  using Children = std::vector<std::shared_ptr<Object>>;
  using Components = ComponentList;

  Object(Runtime& runtime, std::string_view name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// What scenes, callback lists and scripts reach on every object, under "Object":
  /// active, activeInHierarchy (read-only), name, tag; SetActive(bool).
  static void Describe(TypeBuilder<Object>& t);

  const std::string& name() const { return name_.str(); }
  void SetName(std::string_view name) { name_ = name; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  const std::string& layer() const { return layer_; }
  void SetLayer(std::string_view layer) { layer_ = layer; }

  /// The object's own shown flag.
  bool activeSelf() const { return activeSelf_; }
  /// Shown, and every ancestor shown too.
  bool activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
      if (!o->activeSelf_) return false;
    return true;
  }
  /// Shows or hides the object; components get their enable/disable steps.
  void SetActive(bool active);
  /// Removal was requested; it takes effect at the end of the frame.
  bool destroyed() const { return destroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  /// Empty (a list shared by all) while the object has never had a child.
  const Children& children() const { return children_ ? *children_ : NoChildren(); }
  /// Re-parents; with keepWorld the world position, rotation and scale stay as they were.
  void SetParent(Object* parent, bool keepWorld = true);
  /// A descendant by slash path of names ("Panel/Button"), or nullptr.
  Object* FindChild(std::string_view path) const;
  /// Slash path of names from the root object.
  std::string Path() const;
  Scene* scene() const { return scene_; }
  Runtime& runtime() const { return runtime_; }

  // Components -------------------------------------------------------------------------
  const Components& components() const { return components_; }
  template <typename T>
  T* AddComponent();
  /// Adds a component of a registered type by name; nullptr for an unknown type.
  Component* AddComponent(const TypeInfo& type);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeHidden = false) const;
  Component* GetComponent(const TypeInfo& type) const;

  /// `watcher` is told of placement changes, after those already watching, until removed
  /// (or until this object goes). A watcher watches one object at a time.
  void AddTransformWatcher(TransformWatcher& watcher);
  void RemoveTransformWatcher(TransformWatcher& watcher);

 private:
  friend class ObjectTree;
  friend class SceneBuilder;
  friend class Transform;
  void AttachComponent(std::shared_ptr<Component> component);
  static const Children& NoChildren();
  /// The list of children, made on the first.
  Children& OwnChildren();
  void NotifyTransformChanged();
  template <typename T>
  T* FindInChildren(bool includeHidden) const;

  Runtime& runtime_;
  Scene* scene_ = nullptr;
  InternedName name_;  ///< a level repeats a few hundred names over thousands of objects
  InternedName tag_;
  InternedName layer_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool surviving_ = false;
  bool tagIndexed_ = false;  ///< in the runtime's index by tag
  uint32_t findOrder_ = 0;   ///< scene order, as of the runtime's last list rebuild
  Object* parent_ = nullptr;
  TransformWatcher* watchers_ = nullptr;
  std::unique_ptr<Children> children_;  // most objects of a level never have a child
  // May overlap: the next count sits in the list's tail room, so that an object with its
  // shared count fits a block eight bytes smaller (a level holds tens of thousands).
  [[no_unique_address]] Components components_;
  uint32_t tagSlot_ = 0;  ///< place in the runtime's list of its tag, while indexed
  Transform transform_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <typename T>
T* Object::AddComponent() {
  auto component = MakePooled<T>();
  T* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

template <typename T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> found;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
  return found;
}

template <typename T>
T* Object::GetComponentInChildren(bool includeHidden) const {
  if (!includeHidden && !activeInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  return FindInChildren<T>(includeHidden);
}

template <typename T>
T* Object::FindInChildren(bool includeHidden) const {
  for (const auto& child : children()) {
    if (!includeHidden && !child->activeSelf()) continue;
    if (T* found = child->GetComponent<T>()) return found;
    if (T* deeper = child->FindInChildren<T>(includeHidden)) return deeper;
  }
  return nullptr;
}

}  // namespace engine

namespace engine {

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace engine

#include "engine/core/TypeBuilder.h"
