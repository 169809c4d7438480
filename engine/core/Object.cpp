/*
 * Keeps the object tree and the things hung on each object: children, components and transform
 * watchers. Changes to tags, activity, parents and components are passed to the runtime, which
 * must see the object in its new state, so fields are set before it is told. Parents and
 * components are owned through shared pointers in lists, while watchers form an intrusive list
 * that owns nothing. The end also defines how object references are written and followed.
 */
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

const TypeRegistrar<Object> kObjectType{"Object"};

const InternedName& DefaultLayer() {
  // Interned once, so each new object copies a pointer instead of looking the text up.
  static const InternedName layer("Default");
  return layer;
}

}  // namespace

// The setters go through the object's own methods, so a change made by property name has the same
// effects as a direct call.
void Object::Describe(TypeBuilder<Object>& t) {
  t.Property<bool>(
       "active", [](const Object& o) { return o.activeSelf(); },
       [](Object& o, const bool& active) { o.SetActive(active); })
      .ReadOnly<bool>("activeInHierarchy", [](const Object& o) { return o.activeInHierarchy(); })
      .Property<std::string>(
          "name", [](const Object& o) { return o.name(); },
          [](Object& o, const std::string& name) { o.SetName(name); })
      .Property<std::string>(
          "tag", [](const Object& o) { return o.tag(); },
          [](Object& o, const std::string& tag) { o.SetTag(tag); })
      .Method("SetActive", &Object::SetActive);
}

Object::Object(Runtime& runtime, std::string_view name)
    : runtime_(runtime), name_(name), layer_(DefaultLayer()) {}

Object::~Object() {
  if (tagIndexed_) runtime_.tree_.UnindexTag(*this);
  // Components go after this body: their watchers must not reach back into the object.
  while (TransformWatcher* w = watchers_) {
    // The successor is read before the link is cleared. A zero link makes Watched() return null,
    // so a later StopWatching does nothing.
    watchers_ = w->NextWatcher();
    w->next_ = 0;
  }
}

void Object::SetTag(std::string_view tag) {
  if (tag_ == tag) return;
  const bool indexed = tagIndexed_;
  // Taken out while tag_ still holds the old text, then put back under the new one only if it was
  // indexed before.
  runtime_.tree_.UnindexTag(*this);
  tag_ = tag;
  if (indexed) runtime_.tree_.IndexTag(*this);
}

// Under a hidden parent only the flag changes: the object stays inactive in the scene and the
// runtime is not told.
void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag changed, so being active in the scene changed exactly when every ancestor is
  // shown.
  if (scene_ && (!parent_ || parent_->activeInHierarchy())) runtime_.OnActiveChanged(*this, active);
}

void Object::SetParent(Object* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // Read before the move, since world placement depends on the old parent.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();
  const bool was = activeInHierarchy();

  // Holds the object alive: the list it is erased from may have been its only owner.
  auto self = shared_from_this();
  auto& from = parent_ ? parent_->OwnChildren() : runtime_.tree_.RootsOf(*this);
  from.erase(std::remove(from.begin(), from.end(), self), from.end());
  parent_ = parent;
  if (parent) {
    parent->OwnChildren().push_back(self);
    scene_ = parent->scene_;
  } else if (scene_) {
    // An object that becomes a root joins the active scene; one that was in no scene stays
    // outside.
    runtime_.tree_.AddRoot(self);
    scene_ = &runtime_.activeScene();
  }
  // The subtree goes where its root went (under a surviving parent it survives too).
  std::function<void(Object&)> place = [&](Object& o) {
    for (const auto& child : o.children()) {
      child->scene_ = scene_;
      place(*child);
    }
  };
  place(*this);
  runtime_.MarkStructureChanged();
  if (keepWorld) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    // The size too, as far as a scale per axis can hold it; an axis the new parent flattens
    // keeps its own scale.
    const glm::vec3 parentScale = parent ? parent->transform().lossyScale() : glm::vec3(1.0f);
    // World scale 2 under a parent of scale 4 gives a local scale of 0.5. A zero parent axis is
    // skipped to avoid dividing by zero.
    glm::vec3 local = transform_.localScale();
    for (int axis = 0; axis < 3; ++axis)
      if (parentScale[axis] != 0.0f) local[axis] = worldScale[axis] / parentScale[axis];
    transform_.SetLocalScale(local);
  } else {
    // The local values stay, so the world placement worked out under the old parent no longer
    // holds.
    transform_.MarkStale();
  }
  const bool now = activeInHierarchy();
  if (scene_ && was != now) runtime_.OnActiveChanged(*this, now);
}

// Follows a path such as "Arm/Hand" one level at a time from this object. An empty path gives the
// object itself. Among children of the same name the first is taken, with no return to the others
// if the rest of the path fails.
Object* Object::FindChild(std::string_view path) const {
  const Object* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const auto& child : at->children())
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Object*>(at);
}

// Names from the root down, joined by slashes; siblings with the same name share a path.
std::string Object::Path() const {
  return parent_ ? parent_->Path() + "/" + name_.str() : name_.str();
}

namespace {

// Made before any code runs and never destroyed (no guard on each ask, and objects that go
// during exit may still ask for it).
union NoChildrenHolder {
  constexpr NoChildrenHolder() : list() {}
  ~NoChildrenHolder() {}
  Object::Children list;
};
// constinit makes the compiler reject a holder that would need code at start-up, and the union's
// empty destructor leaves the list intact at exit.
constinit NoChildrenHolder noChildren;

}  // namespace

const Object::Children& Object::NoChildren() {
  return noChildren.list;
}

// The list is allocated for the first child; until then an object needs none of its own.
Object::Children& Object::OwnChildren() {
  if (!children_) {
    children_ = std::make_unique<Children>();
    transform_.hasDependents_ = true;
  }
  return *children_;
}

void Object::AttachComponent(std::shared_ptr<Component> component) {
  component->object_ = this;
  // Taken before the move empties the pointer. The component is in the list and knows its object
  // by the time the runtime hears of it.
  Component& ref = *component;
  components_.push_back(std::move(component));
  runtime_.OnComponentAdded(*this, ref);
}

Component* Object::AddComponent(const TypeInfo& type) {
  // A type without a create function cannot be made this way, so the caller gets null.
  if (!type.create) return nullptr;
  auto component = type.create();
  Component* raw = component.get();
  AttachComponent(std::move(component));
  return raw;
}

Component* Object::GetComponent(const TypeInfo& type) const {
  // Compares type addresses, so only the exact type matches, not one derived from it.
  for (const auto& c : components_)
    if (&c->type() == &type) return c.get();
  return nullptr;
}

// Each link holds the next watcher's address, except the last, which holds the object's address
// with the kLast bit set. With A, then B, A follows its link to B and finds the object there. Zero
// means not watching.
Object* TransformWatcher::Watched() const {
  if (!next_) return nullptr;
  uintptr_t at = next_;
  while (!(at & kLast)) at = reinterpret_cast<const TransformWatcher*>(at)->next_;
  return reinterpret_cast<Object*>(at & ~kLast);
}

void TransformWatcher::StopWatching() {
  if (Object* watched = Watched()) watched->RemoveTransformWatcher(*this);
}

void Object::AddTransformWatcher(TransformWatcher& watcher) {
  // A watcher has one link and so can be in one list only; it leaves the old list before it joins
  // the end of this one.
  if (Object* watched = watcher.Watched()) watched->RemoveTransformWatcher(watcher);
  if (!watchers_) {
    watchers_ = &watcher;
  } else {
    TransformWatcher* last = watchers_;
    while (TransformWatcher* next = last->NextWatcher()) last = next;
    last->next_ = reinterpret_cast<uintptr_t>(&watcher);
  }
  watcher.next_ = reinterpret_cast<uintptr_t>(this) | TransformWatcher::kLast;
  transform_.hasDependents_ = true;
}

void Object::RemoveTransformWatcher(TransformWatcher& watcher) {
  if (watcher.Watched() != this) return;
  if (watchers_ == &watcher) {
    watchers_ = watcher.NextWatcher();
  } else {
    for (TransformWatcher* w = watchers_; w; w = w->NextWatcher())
      if (w->NextWatcher() == &watcher) {
        w->next_ = watcher.next_;  // the watcher's successor, or the mark of the last
        break;
      }
  }
  watcher.next_ = 0;
}

void Object::NotifyTransformChanged() {
  // The next one is taken first: a watcher may stop watching while it is told.
  for (TransformWatcher* w = watchers_; w;) {
    TransformWatcher* next = w->NextWatcher();
    w->OnPlacementChanged(*this);
    w = next;
  }
}

// The path becomes the "ref" text, and null stays JSON null, which the reference codecs read as
// empty.
nlohmann::json WriteObjectReference(const Object* object) {
  if (!object) return nullptr;
  return nlohmann::json{{"ref", object->Path()}};
}

}  // namespace engine

namespace engine {

ObjectRef::ObjectRef(Object* object) {
  if (!object) return;
  // weak_from_this is empty until a shared pointer owns the object, so a reference cannot be made
  // properly inside its constructor.
  object_ = object->weak_from_this();
  raw_ = object;
}

Object* ObjectRef::operator->() const {
  Object* o = get();
  if (!o) throw EmptyReference("empty object reference");
  return o;
}

}  // namespace engine
