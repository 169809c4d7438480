/*
 * Holds the links of the scene tree, its roots and an index of objects by tag, and answers finds
 * by tag, name or path. Attach, Unlink and MoveToSurviving, among others, mark the scene order
 * stale; Renumber numbers the objects again and clears the mark. ShownWithTag takes its candidates
 * from the tag index and sorts them by those numbers while they hold, and walks the tree once they
 * are stale. Finds by name or path use neither the index nor the numbers.
 */
#include "engine/core/ObjectTree.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {
namespace {

// Beyond this many tags the others are found by their text.
constexpr size_t kListedTags = 32;

using Roots = std::vector<std::shared_ptr<Object>>;

// A template, not a std::function: every object made joins the tree through here.
template <typename Visit>
void ForSubtree(Object& object, const Visit& visit) {
  visit(object);
  for (const auto& child : object.children()) ForSubtree(*child, visit);
}

}  // namespace

// Starts with an empty scene because the methods here dereference activeScene_ without a test; for
// the same reason ReplaceActiveScene must be given a scene, not null.
ObjectTree::ObjectTree() : activeScene_(std::make_unique<Scene>("", -1)) {}

ObjectTree::~ObjectTree() = default;

void ObjectTree::Attach(std::shared_ptr<Object> root, Object* parent) {
  Scene* scene = parent ? parent->scene_ : activeScene_.get();
  ForSubtree(*root, [scene](Object& o) { o.scene_ = scene; });
  root->parent_ = parent;
  if (parent)
    parent->OwnChildren().push_back(std::move(root));
  else
    activeScene_->roots_.push_back(std::move(root));
  MarkChanged();
}

// An object whose scene_ is anything but surviving_, null included, is taken to be in the active
// scene. Forget clears scene_, so the list of a surviving root has to be looked up before it.
Roots& ObjectTree::RootsOf(Object& object) {
  return object.scene_ == &surviving_ ? surviving_.roots_ : activeScene_->roots_;
}

Roots& ObjectTree::SiblingsOf(Object& object) {
  return object.parent_ ? object.parent_->OwnChildren() : RootsOf(object);
}

void ObjectTree::Unlink(Roots& siblings, Object& object) {
  // The list may hold the last reference: without this one, erase could destroy the object before
  // its parent_ is cleared. A caller that needs the object afterwards must hold its own.
  auto keep = object.shared_from_this();
  siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
  object.parent_ = nullptr;
  MarkChanged();
}

void ObjectTree::AddRoot(std::shared_ptr<Object> object) {
  activeScene_->roots_.push_back(std::move(object));
  MarkChanged();
}

void ObjectTree::ClearRoots(Scene& scene) {
  scene.roots_.clear();
  MarkChanged();
}

// Expects a root of the active scene: only that list is searched, and parent_ is left as it is.
void ObjectTree::MoveToSurviving(Object& object) {
  auto self = object.shared_from_this();
  auto& roots = activeScene_->roots_;
  roots.erase(std::remove(roots.begin(), roots.end(), self), roots.end());
  surviving_.roots_.push_back(self);
  ForSubtree(object, [this](Object& o) {
    o.scene_ = &surviving_;
    o.surviving_ = true;
  });
  MarkChanged();
}

// The old scene keeps its address, so the scene_ pointers of its objects stay valid as long as the
// caller keeps what it gets back. Its objects also stay in the tag index until each is unindexed.
std::unique_ptr<Scene> ObjectTree::ReplaceActiveScene(std::unique_ptr<Scene> next) {
  std::swap(activeScene_, next);
  MarkChanged();
  return next;
}

void ObjectTree::Forget(Object& object) {
  UnindexTag(object);
  object.scene_ = nullptr;
  object.destroyed_ = true;
}

bool ObjectTree::MarkRemoved(Object& object) {
  if (object.destroyed_) return false;
  object.destroyed_ = true;
  return true;
}

// Numbers a parent before its children: a root A with children B and C, then a surviving root S,
// get 0, 1, 2 and 3. `visit` must not change the shape, since the mark it sets would be wiped at
// the end and the child lists are being iterated.
void ObjectTree::Renumber(const std::function<void(Object&)>& visit) {
  uint32_t order = 0;
  VisitAll([&](Object& o) {
    o.findOrder_ = order++;
    visit(o);
  });
  orderStale_ = false;
}

void ObjectTree::VisitAll(const std::function<void(Object&)>& visit) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    visit(o);
    for (const auto& child : o.children()) walk(*child);
  };
  for (const auto& root : activeScene_->roots_) walk(*root);
  for (const auto& root : surviving_.roots_) walk(*root);
}

// Tags ---------------------------------------------------------------------------------

// Inline, with the rest apart: every object made is filed here, most of them twice.
inline std::vector<Object*>* ObjectTree::TagList(const std::string& tag, bool add) {
  // Tags are interned: one address per text. A level has a handful of them, so a short list
  // of addresses saves hashing the text for each of its thousands of objects.
  for (const auto& [text, list] : tagLists_)
    if (text == &tag) return list;
  return NewTagList(tag, add);
}

// Reached on the first use of a tag, and on each use of one that found no room among the listed
// addresses: with 32 listed, the 33rd gets a map entry but no pair, so its text is hashed every
// time.
std::vector<Object*>* ObjectTree::NewTagList(const std::string& tag, bool add) {
  auto bucket = tagIndex_.find(tag);
  if (bucket == tagIndex_.end()) {
    if (!add) return nullptr;
    bucket = tagIndex_.emplace(tag, std::vector<Object*>()).first;
  }
  // Lists are never erased, and the map's entries keep their address as it grows.
  if (tagLists_.size() < kListedTags) tagLists_.emplace_back(&tag, &bucket->second);
  return &bucket->second;
}

// The tag must not change while the object is indexed, as UnindexTag looks the list up by the
// current tag. To change it, unindex, set the tag, then index again.
void ObjectTree::IndexTag(Object& object) {
  if (object.tagIndexed_) return;
  auto& list = *TagList(object.tag_.str(), true);
  object.tagSlot_ = uint32_t(list.size());
  list.push_back(&object);
  object.tagIndexed_ = true;
}

void ObjectTree::UnindexTag(Object& object) {
  if (!object.tagIndexed_) return;
  object.tagIndexed_ = false;
  std::vector<Object*>* found = TagList(object.tag_.str(), false);
  if (!found) return;
  auto& list = *found;
  const uint32_t slot = object.tagSlot_;
  if (slot >= list.size() || list[slot] != &object) return;
  // The last object fills the gap, so removal takes constant time: taking A out of [A, B, C] gives
  // [C, B], with C's slot now 0. Lists therefore lose scene order, and ShownWithTag has to restore
  // it.
  list[slot] = list.back();
  list[slot]->tagSlot_ = slot;
  list.pop_back();  // an emptied list stays: a game has few tags, and objects change theirs
}

// Finds --------------------------------------------------------------------------------

std::vector<Object*> ObjectTree::ShownWithTag(std::string_view tag, bool firstOnly) const {
  std::vector<Object*> shown;
  auto bucket = tagIndex_.find(tag);
  if (bucket == tagIndex_.end()) return shown;
  for (Object* o : bucket->second) {
    ++tagFindVisits_;
    if (o->scene_ && o->activeInHierarchy()) shown.push_back(o);
  }
  // None or one needs no ordering, so the stale numbers do not matter and the walk is spared.
  if (shown.size() < 2) return shown;
  if (orderStale_) return ShownInWalkOrder(std::move(shown), firstOnly);
  const auto before = [](const Object* a, const Object* b) {
    return a->findOrder_ < b->findOrder_;
  };
  if (firstOnly) return {*std::min_element(shown.begin(), shown.end(), before)};
  std::sort(shown.begin(), shown.end(), before);
  return shown;
}

std::vector<Object*> ObjectTree::ShownInWalkOrder(std::vector<Object*> shown,
                                                  bool firstOnly) const {
  // The order numbers are stale after a change to the tree: walk it, as few as needed.
  const std::unordered_set<Object*> wanted(shown.begin(), shown.end());
  // `wanted` has its copy by now; the list is refilled in the order the walk meets the objects.
  shown.clear();
  std::function<bool(Object&)> walk = [&](Object& o) {
    ++tagFindVisits_;
    // Nothing below a hidden object can be wanted, as the candidates were shown in the hierarchy,
    // so the whole branch is skipped.
    if (!o.activeSelf_) return false;
    if (wanted.count(&o)) {
      shown.push_back(&o);
      // True ends the walk at every level: at the first hit for firstOnly, otherwise once the last
      // wanted object is met.
      if (firstOnly || shown.size() == wanted.size()) return true;
    }
    for (const auto& child : o.children())
      if (walk(*child)) return true;
    return false;
  };
  // The cast gives both pointers one type; in this const method only surviving_ is const, and the
  // braced list could not be deduced from a mix.
  for (const Roots* roots : {static_cast<const Roots*>(&activeScene_->roots_), &surviving_.roots_})
    for (const auto& root : *roots)
      if (walk(*root)) return shown;
  return shown;
}

Object* ObjectTree::FindWithTag(std::string_view tag) const {
  const auto shown = ShownWithTag(tag, true);
  return shown.empty() ? nullptr : shown.front();
}

std::vector<Object*> ObjectTree::FindAllWithTag(std::string_view tag) const {
  return ShownWithTag(tag, false);
}

// For a path, the first part must name a root: "Panel/Button" looks for "Button" under each root
// named "Panel" until one has it. A plain name matches at any depth, and the first in scene order
// wins.
Object* ObjectTree::FindIncludingHidden(std::string_view nameOrPath) const {
  if (const auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    const auto rootName = nameOrPath.substr(0, slash);
    for (const Roots* roots :
         {static_cast<const Roots*>(&activeScene_->roots_), &surviving_.roots_})
      for (const auto& root : *roots)
        if (root->name_ == rootName)
          if (Object* o = root->FindChild(nameOrPath.substr(slash + 1))) return o;
    return nullptr;
  }
  Object* found = nullptr;
  VisitAll([&](Object& o) {
    if (!found && o.name_ == nameOrPath) found = &o;
  });
  return found;
}

Object* ObjectTree::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    Object* o = FindIncludingHidden(nameOrPath);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  Object* found = nullptr;
  VisitAll([&](Object& o) {
    // The name is compared first, since activeInHierarchy climbs through the ancestors. A hidden
    // namesake is passed over and the search goes on.
    if (!found && o.name_ == nameOrPath && o.activeInHierarchy()) found = &o;
  });
  return found;
}

}  // namespace engine
