/*
 * Creates objects and components from specs or from live originals and hands them back without
 * attaching them. When building from data, BuildObject queues each component with its spec in
 * pending_ and each named object in ids_, and WriteFields then empties both, so a build has to end
 * with WriteFields before the next one starts. Copying uses neither queue and maps originals to
 * their copies instead.
 */
#include "engine/core/SceneBuilder.h"

#include <functional>
#include <string_view>

#include "engine/core/ContentReader.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneData.h"

namespace engine {
namespace {

// Looks ids up in the builder's own map by reference, so it must not outlive that map; WriteFields
// makes one per build.
class IdResolver : public RefResolver {
 public:
  explicit IdResolver(const std::unordered_map<std::string, std::shared_ptr<Object>>& ids)
      : ids_(ids) {}
  // A JSON null is not an object and so ends in the first error too; a field writer that accepts
  // null has to deal with it before asking here.
  std::shared_ptr<Object> Resolve(const nlohmann::json& value, std::string& error) const override {
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
      error = "expected {\"ref\": \"<id>\"} or null";
      return nullptr;
    }
    const auto id = value["ref"].get<std::string>();
    auto it = ids_.find(id);
    if (it == ids_.end()) {
      error = "no object with id \"" + id + "\"";
      return nullptr;
    }
    return it->second;
  }

 private:
  const std::unordered_map<std::string, std::shared_ptr<Object>>& ids_;
};

class TreeRemap : public RefRemap {
 public:
  std::unordered_map<const Object*, std::shared_ptr<Object>> map;
  // Only objects inside the copied tree are keys, so a missing entry means a reference that leads
  // out of the tree, and it is kept.
  std::shared_ptr<Object> Map(const std::shared_ptr<Object>& original) const override {
    if (!original) return nullptr;
    auto it = map.find(original.get());
    return it == map.end() ? original : it->second;
  }
};

}  // namespace

std::unique_ptr<Scene> SceneBuilder::BuildScene(const SceneData& data, int buildIndex,
                                                std::vector<std::string>& errors) {
  auto scene = std::make_unique<Scene>(data.name, buildIndex);
  scene->SetSettings(data.settings);
  for (const auto& desc : data.roots)
    scene->roots_.push_back(BuildObject(desc, nullptr, scene.get()));
  // All roots exist by now, so a value in the first root can refer to an object in the last. The
  // assignment replaces whatever the caller had in `errors`.
  errors = WriteFields();
  if (errors.empty()) return scene;
  // MakeObject has already put each object in the tag index, so dropping the scene alone would
  // leave entries behind there.
  for (auto& root : scene->roots_) Discard(*root);
  return nullptr;
}

std::shared_ptr<Object> SceneBuilder::BuildTree(const ObjectSpec& desc, Object* parent,
                                                std::vector<std::string>& errors) {
  Scene* scene = parent ? parent->scene() : &tree_.activeScene();
  auto root = BuildObject(desc, parent, scene);
  errors = WriteFields();
  if (errors.empty()) return root;
  Discard(*root);
  return nullptr;
}

// The tag is stored before IndexTag, which is given nothing but the object. The scene is not set
// here; BuildObject does that itself.
std::shared_ptr<Object> SceneBuilder::MakeObject(const InternedName& name, const InternedName& tag,
                                                 const InternedName& layer, bool active,
                                                 Object* parent, const Placement& placement) {
  auto object = MakePooled<Object>(runtime_, std::string_view());
  object->name_ = name;
  object->tag_ = tag;
  tree_.IndexTag(*object);
  object->layer_ = layer;
  object->activeSelf_ = active;
  object->parent_ = parent;
  object->transform_.localPosition_ = placement.position;
  object->transform_.localRotation_ = placement.rotation;
  object->transform_.localScale_ = placement.scale;
  return object;
}

std::shared_ptr<Object> SceneBuilder::BuildObject(const ObjectSpec& desc, Object* parent,
                                                  Scene* scene) {
  auto object = MakeObject(InternedName(desc.name), InternedName(desc.tag),
                           InternedName(desc.layer), desc.active, parent,
                           {desc.position, Transform::QuatFromEuler(desc.rotation), desc.scale});
  object->scene_ = scene;
  // Objects without an id cannot be referred to from data. If an id repeats, the object built last
  // takes it.
  if (!desc.id.empty()) ids_[desc.id] = object;
  for (const auto& described : desc.components) {
    auto c = described.type->create();
    c->object_ = object.get();
    c->enabled_ = described.enabled;
    // Both pointers are raw: the component stays at its address when its owner is moved into
    // components_ below, and the spec must live until WriteFields has run.
    pending_.push_back({c.get(), &described});
    object->components_.push_back(std::move(c));
  }
  for (const auto& child : desc.children)
    object->OwnChildren().push_back(BuildObject(child, object.get(), scene));
  return object;
}

// Goes on after a refused value, so the caller gets every problem of the build at once.
std::vector<std::string> SceneBuilder::WriteFields() {
  // Field values are set before any step runs.
  IdResolver resolver(ids_);
  std::vector<std::string> errors;
  for (const PendingFields& pending : pending_) {
    Component& component = *pending.component;
    const ComponentSpec& desc = *pending.desc;
    for (const auto& [field, value] : desc.fields->items()) {
      // An unknown field and a failed write are reported alike. Field "speed" of the component at
      // /objects/0/components/1 is placed at /objects/0/components/1/speed.
      const FieldInfo* info = component.type().FindField(field);
      auto error = info ? info->write(component, value, resolver) : "unknown field";
      if (!error.empty())
        errors.push_back(ContentReader::Place(
                             *desc.file, *desc.pointer + "/" + ContentReader::PointerStep(field)) +
                         ": " + error);
    }
  }
  // Drops the raw pointers and the shared ownership of the built objects, so nothing carries over
  // into the next build.
  pending_.clear();
  ids_.clear();
  return errors;
}

void SceneBuilder::Discard(Object& root) {
  std::function<void(Object&)> unhook = [&](Object& o) {
    tree_.UnindexTag(o);
    // A reference already written may keep an object alive after a refused build, and BuildScene's
    // scene is destroyed then, so no object may go on pointing to it.
    o.scene_ = nullptr;
    for (const auto& child : o.children()) unhook(*child);
  };
  unhook(root);
}

std::shared_ptr<Object> SceneBuilder::Copy(const Object& original, Object* parent,
                                           bool startHidden) {
  // The whole tree is cloned before any field is copied: a field of the first object may refer to
  // the last one, whose copy must already be in the map.
  TreeRemap remap;
  std::function<std::shared_ptr<Object>(const Object&, Object*)> clone = [&](const Object& from,
                                                                             Object* newParent) {
    const Transform& t = from.transform_;
    auto copy = MakeObject(from.name_, from.tag_, from.layer_, from.activeSelf_, newParent,
                           {t.localPosition_, t.localRotation_, t.localScale_});
    remap.map[&from] = copy;
    for (const auto& c : from.components_) {
      if (!c->type().create) continue;
      auto made = c->type().create();
      made->object_ = copy.get();
      made->enabled_ = c->enabled_;
      copy->components_.push_back(std::move(made));
    }
    for (const auto& child : from.children())
      copy->OwnChildren().push_back(clone(*child, copy.get()));
    return copy;
  };
  auto root = clone(original, parent);
  // Changes the root's own flag only; the children keep the flags of their originals.
  if (startHidden) root->activeSelf_ = false;
  for (const auto& [from, to] : remap.map)
    for (size_t i = 0; i < from->components_.size() && i < to->components_.size(); ++i) {
      const Component& src = *from->components_[i];
      Component& dst = *to->components_[i];
      for (const auto& field : src.type().fields) field.copy(src, dst, remap);
    }
  return root;
}

}  // namespace engine
