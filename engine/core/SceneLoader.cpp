/*
 * Turns scene JSON into a SceneData tree in which prefabs, grids and position lists are already
 * expanded into plain object specs. ParseObjectList sends each item to ExpandGrid,
 * ExpandPlacements or ParseObject, and these call each other through ExpandPrefab and ReadBody for
 * nested content. Problems are recorded in the ContentReader, and Parse turns them into the error
 * text at the end. The loader's members carry the instance numbers, the depth reached and the
 * prefabs read so far, while parsed scenes and prefab documents are also shared between loaders.
 */
#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/core/OutsideText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Counts levels of objects and prefabs, apart from kMaxNesting, which limits the nesting of the
// JSON itself.
constexpr int kMaxDepth = 64;  // guards against prefabs that contain themselves

std::string Quoted(const std::string& text) {
  return OutsideText::Quote(text);
}

void CollectIds(const ObjectSpec& o, std::set<std::string>& ids) {
  if (!o.id.empty()) ids.insert(o.id);
  for (const auto& c : o.children) CollectIds(c, ids);
}

// An object with "ref" as its single member and a string in it counts as a reference; everything
// else is searched for references further in. Targets that are not in `local` belong to the
// surroundings and stay as they are.
void RewriteRefs(nlohmann::json& j, const std::set<std::string>& local, const std::string& rootOld,
                 const std::string& rootNew, const std::string& prefix) {
  if (j.is_object()) {
    if (j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
      const auto target = j["ref"].get<std::string>();
      // The root's old id is usually in `local` as well, so it is tested first: with rootNew
      // "door1" it must become "door1", not "door1/" followed by the old id.
      if (target == rootOld && !rootOld.empty())
        j["ref"] = rootNew;
      else if (local.count(target))
        j["ref"] = prefix + target;
      return;
    }
    for (auto& [key, value] : j.items()) RewriteRefs(value, local, rootOld, rootNew, prefix);
  } else if (j.is_array()) {
    for (auto& value : j) RewriteRefs(value, local, rootOld, rootNew, prefix);
  }
}

// Whether RewriteRefs would change anything: values without such references stay shared.
bool RefersTo(const nlohmann::json& j, const std::set<std::string>& local,
              const std::string& rootOld) {
  // The test for a reference has to match the one in RewriteRefs; if it were narrower, ScopeIds
  // would skip values that need rewriting.
  if (j.is_object()) {
    if (j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
      const auto& target = j["ref"].get_ref<const std::string&>();
      return (target == rootOld && !rootOld.empty()) || local.count(target);
    }
    for (const auto& [key, value] : j.items())
      if (RefersTo(value, local, rootOld)) return true;
  } else if (j.is_array()) {
    for (const auto& value : j)
      if (RefersTo(value, local, rootOld)) return true;
  }
  return false;
}

// Gives one instance its own id space. With rootNew "door1" and prefix "door1/", a child "hinge"
// becomes "door1/hinge" and {"ref": "hinge"} follows it. The root gets rootNew even if it had no
// id, while children without an id stay without one.
void ScopeIds(ObjectSpec& o, const std::set<std::string>& local, const std::string& rootOld,
              const std::string& rootNew, const std::string& prefix, bool isRoot) {
  if (isRoot)
    o.id = rootNew;
  else if (!o.id.empty())
    o.id = prefix + o.id;
  for (auto& c : o.components)
    if (RefersTo(*c.fields, local, rootOld))
      RewriteRefs(c.EditFields(), local, rootOld, rootNew, prefix);
  for (auto& child : o.children) ScopeIds(child, local, rootOld, rootNew, prefix, false);
}

// Prefab documents parsed before, by path, each kept with the text it was parsed from: a
// level's prefabs are read again by every load of it and every instantiation, and a file whose
// text changed is parsed anew. Loads off the main loop share it. Past its budget it starts
// again empty, so it holds about one level's prefabs.
class ParsedPrefabs {
 public:
  static ParsedPrefabs& Instance() {
    static ParsedPrefabs known;
    return known;
  }

  // The whole text is compared, so a changed file misses even if its path and length are the same.
  std::shared_ptr<const nlohmann::json> Find(const std::string& path, const std::string& text) {
    const std::lock_guard lock(mutex_);
    const auto it = files_.find(path);
    return it != files_.end() && it->second.text == text ? it->second.document : nullptr;
  }

  void Keep(const std::string& path, std::string text,
            std::shared_ptr<const nlohmann::json> document) {
    // A text that could never fit is turned away first; otherwise it would empty the store for
    // nothing.
    if (text.size() > kBudget) return;
    const std::lock_guard lock(mutex_);
    // The old text's size is taken off before the entry goes, so that bytes_ stays the sum of the
    // texts held.
    if (const auto it = files_.find(path); it != files_.end()) {
      bytes_ -= it->second.text.size();
      files_.erase(it);
    }
    // With 60000 bytes held, a new text of 10000 would make 70000, above 65536, so the store is
    // emptied and then holds 10000. Documents already handed out live on through their shared
    // pointers.
    if (bytes_ + text.size() > kBudget) {
      files_.clear();
      bytes_ = 0;
    }
    bytes_ += text.size();
    files_[path] = {std::move(text), std::move(document)};
  }

 private:
  struct File {
    std::string text;
    std::shared_ptr<const nlohmann::json> document;
  };
  // Measures the source texts only; the parsed documents take memory beyond this.
  static constexpr size_t kBudget = 64 * 1024;  // bytes of text

  std::mutex mutex_;
  std::map<std::string, File> files_;
  size_t bytes_ = 0;
};

// Works on the expanded tree, where ids have their final form, and stops at the first repeat.
// emplace leaves an existing entry alone, so the message can name the place of the first use.
bool CheckUniqueIds(const ObjectSpec& o, std::map<std::string, std::string>& seen,
                    const ContentReader& scene) {
  if (!o.id.empty()) {
    const std::string place = ContentReader::Place(*o.file, *o.pointer);
    auto [it, inserted] = seen.emplace(o.id, place);
    if (!inserted)
      return scene.Report(place + ": id " + Quoted(o.id) + " is already used at " + it->second);
  }
  for (const auto& c : o.children)
    if (!CheckUniqueIds(c, seen, scene)) return false;
  return true;
}

// Writes over what `out` already holds: the defaults of a fresh spec for a plain object, the
// prefab's own values for an instance.
bool ApplyPlacement(const ContentReader& r, ObjectSpec& out) {
  return r.Text("id", out.id) && r.Text("name", out.name) && r.Text("tag", out.tag) &&
         r.Text("layer", out.layer) && r.Vec3("position", out.position) &&
         r.Vec3("rotation", out.rotation) && r.Vec3("scale", out.scale) &&
         r.Bool("active", out.active);
}

bool ParseComponent(const ContentReader& r, ComponentSpec& out) {
  const auto type = r.json().is_object() ? r.json().find("type") : r.json().end();
  if (type == r.json().end() || !type->is_string())
    return r.Problem("a component is an object with a \"type\"");
  const auto& typeName = type->get_ref<const std::string&>();
  out.type = TypeRegistry::Instance().Find(typeName);
  out.pointer = r.pointerText();
  out.file = r.fileText();
  // A registered type without a create function cannot be made from data, so it is refused like an
  // unknown one; SceneBuilder calls create without checking.
  if (!out.type || !out.type->create)
    return r.Member("type").Problem("unknown component type " + Quoted(typeName));
  nlohmann::json fields = nlohmann::json::object();
  const bool read = r.ForEachMember([&](const std::string& key, const ContentReader& value) {
    if (key == "type") return;
    // Tested before the field lookup, because "enabled" belongs to the component spec and not to
    // the type's fields.
    if (key == "enabled")
      value.Bool(out.enabled);
    else if (!out.type->FindField(key))
      value.Problem(typeName + " has no field " + Quoted(key));
    else
      fields[key] = value.json();
  });
  // Without fields the spec keeps the shared empty object. That object's static owner holds a
  // share too, so the count is at least 2 and EditFields copies it before changing anything.
  if (read && !fields.empty()) out.fields = std::make_shared<nlohmann::json>(std::move(fields));
  return read;
}

// Appends to `out`, so components listed on a prefab instance come after those of the prefab. No
// list at all is fine.
bool ReadComponents(const ContentReader& object, std::vector<ComponentSpec>& out) {
  if (!object.Has("components")) return true;
  const ContentReader list = object.Member("components");
  if (!list.ExpectArray("expected a list of components")) return false;
  return list.ForEachItem([&](size_t, const ContentReader& item) {
    ComponentSpec c;
    if (ParseComponent(item, c)) out.push_back(std::move(c));
  });
}

// {"override": {"Component": {"field": value}}} changes fields of the prefab's components.
bool ApplyOverrides(const ContentReader& object, const std::string& prefab, ObjectSpec& desc) {
  if (!object.Has("override")) return true;
  const ContentReader overrides = object.Member("override");
  if (!overrides.ExpectObject("expected {\"Component\": {fields}}")) return false;
  return overrides.ForEachMember([&](const std::string& typeName, const ContentReader& fields) {
    ComponentSpec* target = nullptr;
    // Overrides name a type, not a position: if the prefab has two components of that type, the
    // first one is changed.
    for (auto& c : desc.components)
      if (c.type->name == typeName) {
        target = &c;
        break;
      }
    if (!target) {
      fields.Problem("prefab " + Quoted(prefab) + " has no " + OutsideText::Escape(typeName));
      return;
    }
    if (!fields.ExpectObject("expected an object of fields")) return;
    fields.ForEachMember([&](const std::string& key, const ContentReader& value) {
      // An "enabled" that is not a boolean falls through to the field lookup and is refused there
      // unless the type has such a field.
      if (key == "enabled" && value.json().is_boolean()) {
        target->enabled = value.json().get<bool>();
      } else if (!target->type->FindField(key)) {
        value.Problem(typeName + " has no field " + Quoted(key));
      } else {
        // EditFields separates this component from the remembered prefab body and its other
        // instances, which may share the same values.
        target->EditFields()[key] = value.json();
        // The component's place moves to the override, so that a value refused later, while
        // building, is reported where it was written.
        target->pointer = fields.pointerText();
        target->file = fields.fileText();
      }
    });
  });
}

// Prefab names are plain names inside the prefab folder, never paths.
bool IsPrefabName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

// The file is read every time, but parsed and expanded only when no kept result matches its text.
// The data may be shared with other callers, hence the const.
std::shared_ptr<const SceneData> SceneLoader::LoadFile(const std::string& sceneName,
                                                       const std::filesystem::path& file,
                                                       std::string& error) {
  std::string text;
  if (!ContentReader::ReadText(file, text, error)) return nullptr;
  // The scene name is part of the key because the data carries it, and the prefab folder because
  // the same prefab name means another file elsewhere.
  const std::string key = ParsedScenes::Key(sceneName, file.string(), prefabDir_.string());
  if (auto known = ParsedScenes::Instance().Find(key, text)) return known;
  nlohmann::json root;
  // ParseText measures the nesting as it goes.
  if (!ContentReader::ParseText(file, text, root, error, kMaxNesting)) return nullptr;
  std::shared_ptr<const SceneData> data = ParseChecked(sceneName, root, file.string(), error);
  // The texts of the prefabs read go along with the result, since the scene depends on them as
  // well as on its own file. Failed loads are not kept.
  if (data) ParsedScenes::Instance().Keep(key, std::move(text), std::move(prefabsRead_), data);
  return data;
}

std::shared_ptr<SceneData> SceneLoader::LoadJson(const std::string& sceneName,
                                                 const nlohmann::json& root,
                                                 const std::string& file, std::string& error) {
  // The JSON arrives already parsed, so its depth is measured here, before the recursive readers
  // walk it.
  if (const auto deep = ContentReader::DeeperThan(root, kMaxNesting)) {
    error = ContentReader::Place(file, *deep) + ": nested deeper than " +
            std::to_string(kMaxNesting) + " levels";
    return nullptr;
  }
  return ParseChecked(sceneName, root, file, error);
}

std::shared_ptr<SceneData> SceneLoader::ParseChecked(const std::string& sceneName,
                                                     const nlohmann::json& root,
                                                     const std::string& file, std::string& error) {
  try {
    return Parse(sceneName, root, file, error);
  } catch (const std::exception& e) {
    // Whatever the reader throws on odd input refuses the scene instead of ending the game.
    error = ContentReader::Place(file, "") + ": cannot be read (" +
            OutsideText::Escape(e.what(), 200) + ")";
    return nullptr;
  }
}

std::shared_ptr<SceneData> SceneLoader::Parse(const std::string& sceneName,
                                              const nlohmann::json& root, const std::string& file,
                                              std::string& error) {
  const ContentReader scene(root, file);
  auto data = std::make_shared<SceneData>();
  data->name = sceneName;
  data->file = file;
  const ContentReader settings = scene.Member("settings");
  // The order matters: the shape and the keys are checked before the objects are read, and the ids
  // come last, once every prefab and grid has been expanded.
  if (scene.ExpectObject("a scene file is an object with \"objects\"") &&
      scene.AllowedKeys({"objects", "settings", "name"}) &&
      (!settings.present() || settings.ExpectObject()) && scene.Required("objects") &&
      ParseObjectList(scene.Member("objects"), data->roots, 0)) {
    if (settings.present()) data->settings = settings.json();
    std::map<std::string, std::string> seen;
    for (const auto& o : data->roots)
      if (!CheckUniqueIds(o, seen, scene)) break;
  }
  // Asks the reader and not the result of the chain above, because the id check reports its
  // problems there too.
  if (!scene.ok()) {
    error = scene.error();
    return nullptr;
  }
  return data;
}

bool SceneLoader::ParseObjectList(const ContentReader& list, std::vector<ObjectSpec>& out,
                                  int depth) {
  if (!list.ExpectArray("expected a list of objects")) return false;
  return list.ForEachItem([&](size_t, const ContentReader& item) {
    // An item with both "grid" and "at" goes to ExpandGrid, which refuses any second member.
    if (item.Has("grid")) {
      ExpandGrid(item, out, depth);
    } else if (item.Has("at")) {
      ExpandPlacements(item, out, depth);
    } else {
      ObjectSpec desc;
      if (ParseObject(item, desc, depth)) out.push_back(std::move(desc));
    }
  });
}

// {"at": [[x, y, z], ...], ...}: one object per position, ids told apart by their number.
bool SceneLoader::ExpandPlacements(const ContentReader& object, std::vector<ObjectSpec>& out,
                                   int depth) {
  const ContentReader at = object.Member("at");
  if (!at.ExpectArray("expected a list of positions")) return false;
  // ParseObject does not know "at" and would refuse it, so it reads a copy without that key. The
  // copy has to live as long as `one`, which reads from it.
  nlohmann::json single = object.json();
  single.erase("at");
  const ContentReader one = object.Standing(single);
  return at.ForEachItem([&](size_t k, const ContentReader& position) {
    glm::vec3 pos{};
    ObjectSpec desc;
    // The object is read again for each position, so that unnamed prefab instances in it get
    // numbers of their own.
    if (!position.Vec3(pos) || !ParseObject(one, desc, depth)) return;
    // Replaces a position given in the object itself. With id "lamp" and three positions the ids
    // are "lamp#0", "lamp#1" and "lamp#2".
    desc.position = pos;
    if (!desc.id.empty()) desc.id += "#" + std::to_string(k);
    out.push_back(std::move(desc));
  });
}

bool SceneLoader::ParseObject(const ContentReader& object, ObjectSpec& out, int depth) {
  // Noted before the limit check, so that ParseRemembered can tell how far down a value goes.
  // Depth 64 is still accepted and 65 is refused.
  deepest_ = std::max(deepest_, depth);
  if (depth > kMaxDepth)
    return object.Problem("objects nested too deeply (a prefab that holds itself?)");
  if (!object.ExpectObject() ||
      !object.AllowedKeys({"id", "name", "tag", "layer", "active", "position", "rotation", "scale",
                           "components", "children", "prefab", "override"}))
    return false;
  out.pointer = object.pointerText();
  out.file = object.fileText();
  // An instance takes its own path, where the body's values are read first and those written here
  // are laid over them.
  if (object.Has("prefab")) return ExpandPrefab(object, out, depth);
  if (object.Has("override"))
    return object.Member("override").Problem("\"override\" needs a \"prefab\"");
  if (!ApplyPlacement(object, out)) return false;
  if (out.name.empty()) out.name = "Object";
  return ReadComponents(object, out.components) &&
         (!object.Has("children") ||
          ParseObjectList(object.Member("children"), out.children, depth + 1));
}

// Wraps the name in a small {"prefab": name} object and expands it like an instance in a scene, so
// both follow the same rules. Having no id, the root gets a numbered one if the body holds ids.
std::optional<ObjectSpec> SceneLoader::LoadPrefab(const std::string& prefab, std::string& error) {
  ObjectSpec desc;
  const nlohmann::json reference = {{"prefab", prefab}};
  const ContentReader object(reference, "(prefab " + prefab + ")");
  try {
    if (!ExpandPrefab(object, desc, 0)) {
      error = object.error();
      return std::nullopt;
    }
  } catch (const std::exception& e) {
    error = "(prefab " + prefab + "): cannot be read (" + OutsideText::Escape(e.what(), 200) + ")";
    return std::nullopt;
  }
  return desc;
}

// The lookup by name comes first, so one loader keeps to the same document for a prefab even if
// the file changes during the load. Failures are reported at the reference that asked for it.
const nlohmann::json* SceneLoader::PrefabBody(const ContentReader& reference,
                                              const std::string& prefab) {
  if (const auto cached = prefabCache_.find(prefab); cached != prefabCache_.end())
    return cached->second.get();
  const auto path = prefabDir_ / (prefab + ".json");
  if (!std::filesystem::exists(path)) {
    reference.Problem("no prefab " + Quoted(prefab) + " (" + path.string() + ")");
    return nullptr;
  }
  std::string text;
  std::string error;
  if (!ContentReader::ReadText(path, text, error)) {
    reference.Report(error);
    return nullptr;
  }
  const std::string key = path.string();
  // Keeps a copy of the text for LoadFile, since the original may be moved into the shared store
  // below.
  prefabsRead_.push_back({key, text});
  auto document = ParsedPrefabs::Instance().Find(key, text);
  if (!document) {
    auto parsed = std::make_shared<nlohmann::json>();
    if (!ContentReader::ParseText(path, text, *parsed, error, kMaxNesting)) {
      reference.Report(error);
      return nullptr;
    }
    document = parsed;
    ParsedPrefabs::Instance().Keep(key, std::move(text), document);
  }
  // The cache shares ownership of the document, so the returned pointer stays good when
  // ParsedPrefabs empties itself.
  return prefabCache_.emplace(prefab, std::move(document)).first->second.get();
}

// Reads a value once and hands out copies afterwards. The memo holds the result, its ids, how many
// levels it reaches down and how many instance numbers it used up.
bool SceneLoader::ParseRemembered(const ContentReader& object, ObjectSpec& out, int depth,
                                  std::optional<Template>& memo) {
  // Deeper down the same value may meet the nesting limit: read it again to say where.
  if (memo && depth + memo->reach <= kMaxDepth) {
    out = memo->body;
    // Uses up the same count of numbers as a real read, so later instances are numbered as if
    // nothing had been remembered.
    instanceCounter_ += memo->instances;
    deepest_ = std::max(deepest_, depth + memo->reach);
    return true;
  }
  // deepest_ and numberedIdKept_ are set aside and restarted to measure this value alone, then
  // merged back so that an enclosing ParseRemembered sees them too. This happens before the
  // failure check, so an error does not lose the outer values.
  const int outerDeepest = std::max(deepest_, depth);
  const bool outerKept = numberedIdKept_;
  const int counterBefore = instanceCounter_;
  deepest_ = depth;
  numberedIdKept_ = false;
  const bool read = ParseObject(object, out, depth);
  const int reached = deepest_;
  const bool kept = numberedIdKept_;
  deepest_ = std::max(outerDeepest, reached);
  numberedIdKept_ = outerKept || kept;
  if (!read) return false;
  // A value holding a numbered id would read differently the next time.
  if (!kept) {
    // A value read at depth 2 that got down to 5 has reach 3. At depth 61 it still fits, as 61 + 3
    // = 64; at 62 it is read again.
    memo.emplace(Template{out, {}, reached - depth, instanceCounter_ - counterBefore});
    CollectIds(out, memo->local);
  }
  return true;
}

bool SceneLoader::ReadBody(const ContentReader& reference, const std::string& prefab, int depth,
                           ObjectSpec& out, std::set<std::string>& local) {
  // This reference is held while nested prefabs add entries to templates_, so the container must
  // keep references valid on insertion. A prefab that holds itself finds no memo during its own
  // read and goes down until kMaxDepth stops it.
  std::optional<Template>& memo = templates_[prefab];
  if (!memo || depth + 1 + memo->reach > kMaxDepth) {
    const nlohmann::json* body = PrefabBody(reference, prefab);
    if (!body) return false;
    // Reads the body under the prefab's own file name, so that problems in it point there and not
    // to the scene.
    if (!ParseRemembered(reference.InFile(*body, (prefabDir_ / (prefab + ".json")).string()), out,
                         depth + 1, memo))
      return false;
    // There is no memo when the body kept a numbered id; its ids are then collected from this one
    // result.
    if (memo) {
      local = memo->local;
    } else {
      CollectIds(out, local);
    }
    return true;
  }
  // The memo is known to fit here, so `reference` is passed on without being parsed, and the call
  // cannot fail.
  ParseRemembered(reference, out, depth + 1, memo);
  local = memo->local;
  return true;
}

// Reads the body, scopes its ids, then lays the instance's own values over it. Scoping comes
// first, so references written on the instance keep their meaning in the surrounding file and
// reach inside with ids such as "door1/hinge".
bool SceneLoader::ExpandPrefab(const ContentReader& object, ObjectSpec& out, int depth) {
  const ContentReader reference = object.Member("prefab");
  if (!reference.json().is_string()) return reference.Problem("expected a prefab name");
  const auto& name = reference.json().get_ref<const std::string&>();
  if (!IsPrefabName(name)) return reference.Problem(Quoted(name) + " is not a prefab name");
  ObjectSpec desc;
  std::set<std::string> local;
  if (!ReadBody(reference, name, depth, desc, local)) return false;

  // The instance's own ids and references stay apart from other instances of the prefab.
  const auto id = object.json().find("id");
  const bool named = id != object.json().end() && id->is_string();
  // An unnamed third instance of "crate" gets "#crate-3"; the number counts instances of all
  // prefabs together. ExpandGrid knows generated ids by the leading '#'.
  const std::string rootNew =
      named ? id->get<std::string>() : "#" + name + "-" + std::to_string(++instanceCounter_);
  if (local.empty()) {
    // No ids in the body: nothing in it can refer to one, so there is nothing to rewrite.
    if (named) desc.id = rootNew;  // else nothing refers to it, keep the id space clean
  } else {
    // The old id is copied out first, because ScopeIds overwrites it while still comparing
    // references with it. Ids from a nested prefab gain another prefix, as in
    // "house1/door1/hinge".
    const std::string rootOld = desc.id;
    ScopeIds(desc, local, rootOld, rootNew, rootNew + "/", true);
    // The number is now part of the result, so a remembered copy would repeat it; the flag keeps
    // every enclosing value from being remembered.
    if (!named) numberedIdKept_ = true;
  }

  // Overrides run before the extra components are added, so they find only those of the prefab.
  // Extra children likewise follow the prefab's own.
  if (!ApplyPlacement(object, desc) || !ApplyOverrides(object, name, desc) ||
      !ReadComponents(object, desc.components) ||
      (object.Has("children") &&
       !ParseObjectList(object.Member("children"), desc.children, depth + 1)))
    return false;
  // From here on the root is placed at the instance, so a message about its id leads to the
  // reference and not into the prefab file.
  desc.pointer = object.pointerText();
  desc.file = object.fileText();
  out = std::move(desc);
  return true;
}

// {"grid": {"origin", "step", "rows", "cells"}}: rows run forward along z from the origin,
// columns along x; each character of a row is a cell (a prefab name or an object).
bool SceneLoader::ExpandGrid(const ContentReader& object, std::vector<ObjectSpec>& out, int depth) {
  const ContentReader grid = object.Member("grid");
  if (object.json().size() != 1 || !grid.json().is_object())
    return grid.Problem("a grid is {\"grid\": {origin, step, rows, cells}}");
  glm::vec3 origin{0.0f}, step{1.0f, 0.0f, 1.0f};
  const ContentReader rows = grid.Member("rows");
  const ContentReader cells = grid.Member("cells");
  if (!grid.Vec3("origin", origin) || !grid.Vec3("step", step) ||
      !rows.ExpectArray("expected a list of texts, one per row") ||
      !cells.ExpectObject("expected {\"X\": \"PrefabName\" or {object}}"))
    return false;
  // Lives for this one grid, as the same character may mean something else in another.
  std::map<char, std::optional<Template>> read;  // each kind of cell read once
  return rows.ForEachItem([&](size_t r, const ContentReader& rowText) {
    std::string row;
    if (!rowText.Text(row)) return;
    for (size_t c = 0; c < row.size(); ++c) {
      // Dots and spaces are empty cells, but they still take up a column.
      if (row[c] == '.' || row[c] == ' ') continue;
      const std::string key(1, row[c]);
      const ContentReader cell = cells.Member(key);
      if (!cell.present()) {
        rowText.Problem("no cell " + Quoted(key) + " in cells");
        return;
      }
      // A cell given as a name is spelled out as {"prefab": name}, so both forms go through
      // ParseObject. It stays null for a cell that is already an object.
      const nlohmann::json spelled =
          cell.json().is_string() ? nlohmann::json{{"prefab", cell.json()}} : nlohmann::json();
      ObjectSpec desc;
      if (!ParseRemembered(spelled.is_null() ? cell : cell.Standing(spelled), desc, depth + 1,
                           read[row[c]]))
        return;
      // Added to the position the cell has itself. With origin 0 and step (2, 0, 3), row 1 and
      // column 2 give (4, 0, 3); step.y raises whole rows, not columns.
      desc.position +=
          origin + glm::vec3(step.x * static_cast<float>(c), step.y * static_cast<float>(r),
                             step.z * static_cast<float>(r));
      // A named cell "lamp" in row 1, column 2 becomes "lamp@1,2". Numbered ids need no suffix:
      // values holding them are never remembered, so each cell got a fresh number.
      if (!desc.id.empty() && desc.id[0] != '#')
        desc.id += "@" + std::to_string(r) + "," + std::to_string(c);
      out.push_back(std::move(desc));
    }
  });
}

}  // namespace engine
