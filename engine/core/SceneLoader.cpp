#include "engine/core/SceneLoader.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/FieldCodec.h"
#include "engine/core/OutsideText.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

constexpr int kMaxDepth = 64;  // guards against prefabs that contain themselves

std::string Where(const std::string& file, const std::string& pointer) {
  return file + " at " + OutsideText::Escape(pointer.empty() ? "/" : pointer, 400);
}

std::string Quoted(const std::string& text) {
  return OutsideText::Quote(text);
}

bool ReadVec3(const nlohmann::json& j, glm::vec3& out) {
  if (j.is_number()) {
    out = glm::vec3(JsonFloat(j));
    return true;
  }
  if (!j.is_array() || j.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return false;
    out[static_cast<int>(i)] = JsonFloat(j[i]);
  }
  return true;
}

std::string EscapePointer(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Bounded by the limit itself, so checking never runs out of stack the way copying would.
bool WithinNesting(const nlohmann::json& j, int depth, std::string& pointer) {
  if (!j.is_structured()) return true;
  if (depth >= SceneLoader::kMaxNesting) return false;
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (!WithinNesting(j[i], depth + 1, pointer)) {
        pointer = "/" + std::to_string(i) + pointer;
        return false;
      }
    return true;
  }
  for (const auto& [key, value] : j.items())
    if (!WithinNesting(value, depth + 1, pointer)) {
      pointer = "/" + EscapePointer(key) + pointer;
      return false;
    }
  return true;
}

void CollectIds(const ObjectSpec& o, std::set<std::string>& ids) {
  if (!o.id.empty()) ids.insert(o.id);
  for (const auto& c : o.children) CollectIds(c, ids);
}

void RewriteRefs(nlohmann::json& j, const std::set<std::string>& local, const std::string& rootOld,
                 const std::string& rootNew, const std::string& prefix) {
  if (j.is_object()) {
    if (j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
      const auto target = j["ref"].get<std::string>();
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

void ScopeIds(ObjectSpec& o, const std::set<std::string>& local, const std::string& rootOld,
              const std::string& rootNew, const std::string& prefix, bool isRoot) {
  if (isRoot)
    o.id = rootNew;
  else if (!o.id.empty())
    o.id = prefix + o.id;
  for (auto& c : o.components) RewriteRefs(c.fields, local, rootOld, rootNew, prefix);
  for (auto& child : o.children) ScopeIds(child, local, rootOld, rootNew, prefix, false);
}

bool CheckUniqueIds(const ObjectSpec& o, std::map<std::string, std::string>& seen,
                    std::string& error) {
  if (!o.id.empty()) {
    auto [it, inserted] = seen.emplace(o.id, Where(o.file, o.pointer));
    if (!inserted) {
      error =
          Where(o.file, o.pointer) + ": id " + Quoted(o.id) + " is already used at " + it->second;
      return false;
    }
  }
  for (const auto& c : o.children)
    if (!CheckUniqueIds(c, seen, error)) return false;
  return true;
}

}  // namespace

bool SceneLoader::ReadJson(const std::filesystem::path& file, nlohmann::json& out,
                           std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot read the file";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    out = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column a person can find.
    // Columns count characters as an editor shows them: no byte-order mark, and one
    // column per UTF-8 sequence (its continuation bytes add none).
    size_t line = 1, column = 1;
    const size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (size_t i = start; i + 1 < e.byte && i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
        ++column;
      }
    }
    std::string what = e.what();
    const auto colon = what.find("syntax error");
    error = file.string() + ":" + std::to_string(line) + ":" + std::to_string(column) +
            ": not valid JSON (" +
            OutsideText::Escape(colon == std::string::npos ? what : what.substr(colon), 200) + ")";
    return false;
  } catch (const nlohmann::json::exception& e) {
    // A number too large for a double, among others: the reader's other errors.
    error = file.string() + ": not readable JSON (" + OutsideText::Escape(e.what(), 200) + ")";
    return false;
  }
  std::string deep;
  if (!WithinNesting(out, 0, deep)) {
    error = Where(file.string(), deep) + ": nested deeper than " + std::to_string(kMaxNesting) +
            " levels";
    out = nullptr;
    return false;
  }
  return true;
}

std::shared_ptr<SceneData> SceneLoader::LoadFile(const std::string& sceneName,
                                                 const std::filesystem::path& file,
                                                 std::string& error) {
  nlohmann::json root;
  if (!ReadJson(file, root, error)) return nullptr;
  return LoadJson(sceneName, root, file.string(), error);
}

std::shared_ptr<SceneData> SceneLoader::LoadJson(const std::string& sceneName,
                                                 const nlohmann::json& root,
                                                 const std::string& file, std::string& error) {
  std::string deep;
  if (!WithinNesting(root, 0, deep)) {
    error = Where(file, deep) + ": nested deeper than " + std::to_string(kMaxNesting) + " levels";
    return nullptr;
  }
  try {
    return Parse(sceneName, root, file, error);
  } catch (const std::exception& e) {
    // Whatever the reader throws on odd input refuses the scene instead of ending the game.
    error = Where(file, "") + ": cannot be read (" + OutsideText::Escape(e.what(), 200) + ")";
    return nullptr;
  }
}

std::shared_ptr<SceneData> SceneLoader::Parse(const std::string& sceneName,
                                              const nlohmann::json& root, const std::string& file,
                                              std::string& error) {
  if (!root.is_object()) {
    error = Where(file, "") + ": a scene file is an object with \"objects\"";
    return nullptr;
  }
  for (const auto& [key, value] : root.items()) {
    if (key != "objects" && key != "settings" && key != "name") {
      error = Where(file, "/" + EscapePointer(key)) + ": unknown key " + Quoted(key);
      return nullptr;
    }
  }
  auto data = std::make_shared<SceneData>();
  data->name = sceneName;
  data->file = file;
  if (root.contains("settings")) {
    if (!root["settings"].is_object()) {
      error = Where(file, "/settings") + ": expected an object";
      return nullptr;
    }
    data->settings = root["settings"];
  }
  if (!root.contains("objects")) {
    error = Where(file, "") + ": missing \"objects\"";
    return nullptr;
  }
  if (!ParseObjectList(root["objects"], "/objects", file, data->roots, error, 0)) return nullptr;
  std::map<std::string, std::string> seen;
  for (const auto& o : data->roots)
    if (!CheckUniqueIds(o, seen, error)) return nullptr;
  return data;
}

bool SceneLoader::ParseObjectList(const nlohmann::json& list, const std::string& pointer,
                                  const std::string& file, std::vector<ObjectSpec>& out,
                                  std::string& error, int depth) {
  if (!list.is_array()) {
    error = Where(file, pointer) + ": expected a list of objects";
    return false;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& item = list[i];
    const std::string p = pointer + "/" + std::to_string(i);
    if (item.is_object() && item.contains("grid")) {
      if (!ExpandGrid(item, p, file, out, error, depth)) return false;
      continue;
    }
    if (item.is_object() && item.contains("at")) {
      const auto& at = item["at"];
      if (!at.is_array()) {
        error = Where(file, p + "/at") + ": expected a list of positions";
        return false;
      }
      nlohmann::json single = item;
      single.erase("at");
      for (size_t k = 0; k < at.size(); ++k) {
        glm::vec3 pos{};
        if (!ReadVec3(at[k], pos)) {
          error = Where(file, p + "/at/" + std::to_string(k)) + ": expected [x, y, z]";
          return false;
        }
        ObjectSpec desc;
        if (!ParseObject(single, p, file, desc, error, depth)) return false;
        desc.position = pos;
        if (!desc.id.empty()) desc.id += "#" + std::to_string(k);
        out.push_back(std::move(desc));
      }
      continue;
    }
    ObjectSpec desc;
    if (!ParseObject(item, p, file, desc, error, depth)) return false;
    out.push_back(std::move(desc));
  }
  return true;
}

bool SceneLoader::ApplyPlacement(const nlohmann::json& j, const std::string& pointer,
                                 const std::string& file, ObjectSpec& out, std::string& error) {
  auto text = [&](const char* key, std::string& field) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
      error = Where(file, pointer + "/" + key) + ": expected a text";
      return false;
    }
    field = j[key].get<std::string>();
    return true;
  };
  auto vec = [&](const char* key, glm::vec3& field) {
    if (!j.contains(key)) return true;
    if (!ReadVec3(j[key], field)) {
      error = Where(file, pointer + "/" + key) + ": expected [x, y, z]";
      return false;
    }
    return true;
  };
  if (!text("id", out.id) || !text("name", out.name) || !text("tag", out.tag) ||
      !text("layer", out.layer) || !vec("position", out.position) ||
      !vec("rotation", out.rotation) || !vec("scale", out.scale))
    return false;
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) {
      error = Where(file, pointer + "/active") + ": expected true or false";
      return false;
    }
    out.active = j["active"].get<bool>();
  }
  return true;
}

bool SceneLoader::ParseObject(const nlohmann::json& j, const std::string& pointer,
                              const std::string& file, ObjectSpec& out, std::string& error,
                              int depth) {
  if (depth > kMaxDepth) {
    error = Where(file, pointer) + ": objects nested too deeply (a prefab that holds itself?)";
    return false;
  }
  if (!j.is_object()) {
    error = Where(file, pointer) + ": expected an object";
    return false;
  }
  static const std::set<std::string> kKeys = {"id",         "name",     "tag",      "layer",
                                              "active",     "position", "rotation", "scale",
                                              "components", "children", "prefab",   "override"};
  for (const auto& [key, value] : j.items()) {
    if (!kKeys.count(key)) {
      error = Where(file, pointer + "/" + EscapePointer(key)) + ": unknown key " + Quoted(key);
      return false;
    }
  }
  out.pointer = pointer;
  out.file = file;
  if (j.contains("prefab")) return ExpandPrefab(j, pointer, file, out, error, depth);
  if (j.contains("override")) {
    error = Where(file, pointer + "/override") + ": \"override\" needs a \"prefab\"";
    return false;
  }
  if (!ApplyPlacement(j, pointer, file, out, error)) return false;
  if (out.name.empty()) out.name = "Object";
  if (j.contains("components")) {
    const auto& list = j["components"];
    if (!list.is_array()) {
      error = Where(file, pointer + "/components") + ": expected a list of components";
      return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      ComponentSpec c;
      if (!ParseComponent(list[i], pointer + "/components/" + std::to_string(i), file, c, error))
        return false;
      out.components.push_back(std::move(c));
    }
  }
  if (j.contains("children") &&
      !ParseObjectList(j["children"], pointer + "/children", file, out.children, error, depth + 1))
    return false;
  return true;
}

bool SceneLoader::ParseComponent(const nlohmann::json& j, const std::string& pointer,
                                 const std::string& file, ComponentSpec& out, std::string& error) {
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
    error = Where(file, pointer) + ": a component is an object with a \"type\"";
    return false;
  }
  const auto typeName = j["type"].get<std::string>();
  out.type = TypeRegistry::Instance().Find(typeName);
  out.pointer = pointer;
  out.file = file;
  if (!out.type || !out.type->create) {
    error = Where(file, pointer + "/type") + ": unknown component type " + Quoted(typeName);
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    if (key == "type") continue;
    if (key == "enabled") {
      if (!value.is_boolean()) {
        error = Where(file, pointer + "/enabled") + ": expected true or false";
        return false;
      }
      out.enabled = value.get<bool>();
      continue;
    }
    if (!out.type->FindField(key)) {
      error = Where(file, pointer + "/" + EscapePointer(key)) + ": " + typeName + " has no field " +
              Quoted(key);
      return false;
    }
    out.fields[key] = value;
  }
  return true;
}

std::optional<ObjectSpec> SceneLoader::LoadPrefab(const std::string& prefab, std::string& error) {
  ObjectSpec desc;
  nlohmann::json ref = {{"prefab", prefab}};
  try {
    if (!ExpandPrefab(ref, "", "(prefab " + prefab + ")", desc, error, 0)) return std::nullopt;
  } catch (const std::exception& e) {
    error = "(prefab " + prefab + "): cannot be read (" + OutsideText::Escape(e.what(), 200) + ")";
    return std::nullopt;
  }
  return desc;
}

bool SceneLoader::ExpandPrefab(const nlohmann::json& j, const std::string& pointer,
                               const std::string& file, ObjectSpec& out, std::string& error,
                               int depth) {
  if (!j["prefab"].is_string()) {
    error = Where(file, pointer + "/prefab") + ": expected a prefab name";
    return false;
  }
  const auto name = j["prefab"].get<std::string>();
  // Prefab names are plain names inside the prefab folder, never paths.
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos) {
    error = Where(file, pointer + "/prefab") + ": " + Quoted(name) + " is not a prefab name";
    return false;
  }
  auto cached = prefabCache_.find(name);
  if (cached == prefabCache_.end()) {
    nlohmann::json loaded;
    const auto path = prefabDir_ / (name + ".json");
    if (!std::filesystem::exists(path)) {
      error =
          Where(file, pointer + "/prefab") + ": no prefab \"" + name + "\" (" + path.string() + ")";
      return false;
    }
    if (!ReadJson(path, loaded, error)) return false;
    cached = prefabCache_.emplace(name, std::move(loaded)).first;
  }
  const nlohmann::json& body = cached->second;
  const std::string prefabFile = (prefabDir_ / (name + ".json")).string();
  ObjectSpec desc;
  if (!ParseObject(body, "", prefabFile, desc, error, depth + 1)) return false;

  // The instance's own ids and references stay apart from other instances of the prefab.
  std::set<std::string> local;
  CollectIds(desc, local);
  const std::string rootOld = desc.id;
  std::string rootNew;
  if (j.contains("id") && j["id"].is_string())
    rootNew = j["id"].get<std::string>();
  else
    rootNew = "#" + name + "-" + std::to_string(++instanceCounter_);
  ScopeIds(desc, local, rootOld, rootNew, rootNew + "/", true);
  if (!(j.contains("id") && j["id"].is_string()) && rootOld.empty() && local.empty())
    desc.id.clear();  // nothing refers to it, keep the id space clean

  if (!ApplyPlacement(j, pointer, file, desc, error)) return false;
  if (j.contains("override")) {
    const auto& ov = j["override"];
    if (!ov.is_object()) {
      error = Where(file, pointer + "/override") + ": expected {\"Component\": {fields}}";
      return false;
    }
    for (const auto& [typeName, fields] : ov.items()) {
      const std::string p = pointer + "/override/" + EscapePointer(typeName);
      ComponentSpec* target = nullptr;
      for (auto& c : desc.components)
        if (c.type->name == typeName) {
          target = &c;
          break;
        }
      if (!target) {
        error =
            Where(file, p) + ": prefab \"" + name + "\" has no " + OutsideText::Escape(typeName);
        return false;
      }
      if (!fields.is_object()) {
        error = Where(file, p) + ": expected an object of fields";
        return false;
      }
      for (const auto& [key, value] : fields.items()) {
        if (key == "enabled" && value.is_boolean()) {
          target->enabled = value.get<bool>();
          continue;
        }
        if (!target->type->FindField(key)) {
          error = Where(file, p + "/" + EscapePointer(key)) + ": " + typeName + " has no field " +
                  Quoted(key);
          return false;
        }
        target->fields[key] = value;
        target->pointer = p;
        target->file = file;
      }
    }
  }
  if (j.contains("components")) {
    const auto& list = j["components"];
    if (!list.is_array()) {
      error = Where(file, pointer + "/components") + ": expected a list of components";
      return false;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      ComponentSpec c;
      if (!ParseComponent(list[i], pointer + "/components/" + std::to_string(i), file, c, error))
        return false;
      desc.components.push_back(std::move(c));
    }
  }
  if (j.contains("children") &&
      !ParseObjectList(j["children"], pointer + "/children", file, desc.children, error, depth + 1))
    return false;
  desc.pointer = pointer;
  desc.file = file;
  out = std::move(desc);
  return true;
}

bool SceneLoader::ExpandGrid(const nlohmann::json& j, const std::string& pointer,
                             const std::string& file, std::vector<ObjectSpec>& out,
                             std::string& error, int depth) {
  const auto& g = j["grid"];
  const std::string p = pointer + "/grid";
  if (j.size() != 1 || !g.is_object()) {
    error = Where(file, p) + ": a grid is {\"grid\": {origin, step, rows, cells}}";
    return false;
  }
  glm::vec3 origin{0.0f}, step{1.0f, 0.0f, 1.0f};
  if (g.contains("origin") && !ReadVec3(g["origin"], origin)) {
    error = Where(file, p + "/origin") + ": expected [x, y, z]";
    return false;
  }
  if (g.contains("step") && !ReadVec3(g["step"], step)) {
    error = Where(file, p + "/step") + ": expected [x, y, z]";
    return false;
  }
  if (!g.contains("rows") || !g["rows"].is_array()) {
    error = Where(file, p + "/rows") + ": expected a list of texts, one per row";
    return false;
  }
  if (!g.contains("cells") || !g["cells"].is_object()) {
    error = Where(file, p + "/cells") + ": expected {\"X\": \"PrefabName\" or {object}}";
    return false;
  }
  const auto& cells = g["cells"];
  const auto& rows = g["rows"];
  // Rows run forward along z from the origin; columns run along x.
  for (size_t r = 0; r < rows.size(); ++r) {
    if (!rows[r].is_string()) {
      error = Where(file, p + "/rows/" + std::to_string(r)) + ": expected a text";
      return false;
    }
    const auto row = rows[r].get<std::string>();
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string key(1, row[c]);
      if (row[c] == '.' || row[c] == ' ') continue;
      if (!cells.contains(key)) {
        error = Where(file, p + "/rows/" + std::to_string(r)) + ": no cell " + Quoted(key) +
                " in cells";
        return false;
      }
      nlohmann::json cell = cells[key];
      if (cell.is_string()) cell = {{"prefab", cell.get<std::string>()}};
      ObjectSpec desc;
      if (!ParseObject(cell, p + "/cells/" + EscapePointer(key), file, desc, error, depth + 1))
        return false;
      desc.position +=
          origin + glm::vec3(step.x * static_cast<float>(c), step.y * static_cast<float>(r),
                             step.z * static_cast<float>(r));
      if (!desc.id.empty() && desc.id[0] != '#')
        desc.id += "@" + std::to_string(r) + "," + std::to_string(c);
      out.push_back(std::move(desc));
    }
  }
  return true;
}

}  // namespace engine
