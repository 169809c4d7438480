#pragma once
// The objects a runtime holds: the active scene, the scene-surviving objects, the index by
// tag and the finds. It changes the shape of the tree (attach, move, forget) and keeps the
// scene order numbers; it runs no lifecycle step, which is the runtime's part.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class Object;

class ObjectTree {
 public:
  ObjectTree();
  ~ObjectTree();
  ObjectTree(const ObjectTree&) = delete;
  ObjectTree& operator=(const ObjectTree&) = delete;

  Scene& activeScene() { return *activeScene_; }
  const Scene& activeScene() const { return *activeScene_; }
  Scene& surviving() { return surviving_; }

  // Shape ------------------------------------------------------------------------------
  /// Puts a built tree under `parent`, or as a root of the active scene, in the parent's
  /// scene. Its lifecycle steps are the caller's to run.
  void Attach(std::shared_ptr<Object> root, Object* parent);
  /// The list that holds a root object: its scene's roots.
  std::vector<std::shared_ptr<Object>>& RootsOf(Object& object);
  /// The list that holds the object: its parent's children or its scene's roots.
  std::vector<std::shared_ptr<Object>>& SiblingsOf(Object& object);
  /// Takes the object out of `siblings` (found by SiblingsOf) and from its parent.
  void Unlink(std::vector<std::shared_ptr<Object>>& siblings, Object& object);
  /// Makes a placed object a root of the active scene (it was unlinked from its parent).
  void AddRoot(std::shared_ptr<Object> object);
  /// Drops the scene's roots (after their lifecycle ended).
  void ClearRoots(Scene& scene);
  /// Moves a root object and its subtree to the scene-surviving objects.
  void MoveToSurviving(Object& object);
  /// Makes `next` the active scene; the old one is handed back, its roots still in it.
  std::unique_ptr<Scene> ReplaceActiveScene(std::unique_ptr<Scene> next);
  /// The object (not its children) leaves the tree's books: no longer in a scene, out of the
  /// index by tag, marked removed. Its place in its parent's list stays.
  void Forget(Object& object);
  /// Marks an object for removal at the end of the frame; false if it already was.
  bool MarkRemoved(Object& object);

  /// Scene order numbers are stale after a change to the shape.
  void MarkChanged() { orderStale_ = true; }
  bool orderStale() const { return orderStale_; }
  /// Numbers every object in scene order, calling `visit` on each, and clears the mark.
  void Renumber(const std::function<void(Object&)>& visit);

  // Tags -------------------------------------------------------------------------------
  void IndexTag(Object& object);
  void UnindexTag(Object& object);

  // Finds ------------------------------------------------------------------------------
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  uint64_t tagFindVisits() const { return tagFindVisits_; }
  Object* Find(std::string_view nameOrPath) const;
  Object* FindIncludingHidden(std::string_view nameOrPath) const;
  /// Every object of the active scene, then the surviving ones, in scene order.
  void VisitAll(const std::function<void(Object&)>& visit) const;

 private:
  /// The list of an interned tag (made if `add`), or nullptr.
  std::vector<Object*>* TagList(const std::string& tag, bool add);
  /// TagList for a text not among the listed addresses.
  std::vector<Object*>* NewTagList(const std::string& tag, bool add);
  /// The tagged objects that are shown, in scene order.
  std::vector<Object*> ShownWithTag(std::string_view tag, bool firstOnly) const;
  std::vector<Object*> ShownInWalkOrder(std::vector<Object*> shown, bool firstOnly) const;

  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  // Declared before the scenes, so that objects still alive when the scenes go can leave it.
  // A list per tag (each object knows its place in it): no allocation per object.
  std::unordered_map<std::string, std::vector<Object*>, TextHash, std::equal_to<>> tagIndex_;
  /// The lists of tags met so far, by the interned text's address.
  std::vector<std::pair<const std::string*, std::vector<Object*>*>> tagLists_;
  mutable uint64_t tagFindVisits_ = 0;
  bool orderStale_ = true;
  std::unique_ptr<Scene> activeScene_;
  Scene surviving_{"DontDestroyOnLoad", -1};
};

}  // namespace engine
