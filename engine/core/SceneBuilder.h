#pragma once
// Makes object trees: from scene data, from a prefab's description, and as copies of live
// objects. What it makes is not yet attached and has run no lifecycle step; the runtime
// attaches it and runs the steps.
//
// Building from data is two passes: the objects first, then the field values, so that a
// value may name any object of the same build by its id. A value that cannot be written
// refuses the whole build, with the file, the place in it and the problem.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/InternedName.h"

namespace engine {

class Component;
class Object;
class ObjectTree;
class Runtime;
class Scene;
struct ComponentSpec;
struct ObjectSpec;
struct SceneData;

class SceneBuilder {
 public:
  SceneBuilder(Runtime& runtime, ObjectTree& tree) : runtime_(runtime), tree_(tree) {}

  /// A whole scene; nullptr when a value is refused (each problem in `errors`).
  std::unique_ptr<Scene> BuildScene(const SceneData& data, int buildIndex,
                                    std::vector<std::string>& errors);
  /// One object tree (a prefab) that will live under `parent` (nullptr: a root of the
  /// active scene); nullptr when a value is refused.
  std::shared_ptr<Object> BuildTree(const ObjectSpec& desc, Object* parent,
                                    std::vector<std::string>& errors);
  /// A copy of `original` and its subtree with every component value; references inside
  /// the tree point to the copies, references outside it stay. With `startHidden` the
  /// copy's root is hidden whatever the original's shown flag.
  std::shared_ptr<Object> Copy(const Object& original, Object* parent, bool startHidden = false);

 private:
  /// A component made from data whose field values are still to be written.
  struct PendingFields {
    Component* component = nullptr;
    const ComponentSpec* desc = nullptr;
  };

  struct Placement {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };

  /// A new object in no list yet, its tag indexed; built and copied objects start here.
  std::shared_ptr<Object> MakeObject(const InternedName& name, const InternedName& tag,
                                     const InternedName& layer, bool active, Object* parent,
                                     const Placement& placement);
  std::shared_ptr<Object> BuildObject(const ObjectSpec& desc, Object* parent, Scene* scene);
  /// Writes every pending value, ids resolved among the objects built; the problems.
  std::vector<std::string> WriteFields();
  /// Takes back objects that never became live: out of the index, out of any scene.
  void Discard(Object& root);

  Runtime& runtime_;
  ObjectTree& tree_;
  std::vector<PendingFields> pending_;
  std::unordered_map<std::string, std::shared_ptr<Object>> ids_;
};

}  // namespace engine
