#include "app/FieldPath.h"

#include <charconv>

#include "app/ObjectSelector.h"
#include "app/ValueText.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace app {
namespace {

int ElementIndex(const std::string& pick) {
  if (pick == "x") return 0;
  if (pick == "y") return 1;
  if (pick == "z") return 2;
  if (pick == "w") return 3;
  int index = -1;
  const auto [end, ec] = std::from_chars(pick.data(), pick.data() + pick.size(), index);
  if (ec != std::errc() || end != pick.data() + pick.size() || index < 0) return -1;
  return index;
}

bool IsElementPick(const std::string& part) {
  return ElementIndex(part) >= 0;
}

nlohmann::json Vec(const glm::vec3& v) {
  return nlohmann::json::array({v.x, v.y, v.z});
}

bool ToVec(const nlohmann::json& j, glm::vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number() || ValueText::BeyondFloat(j[i])) return false;
    out[static_cast<int>(i)] = j[i].get<float>();
  }
  return true;
}

}  // namespace

std::shared_ptr<engine::Object> ScriptRefResolver::Resolve(const nlohmann::json& value,
                                                           std::string& error) const {
  std::string name;
  if (value.is_string())
    name = value.get<std::string>();
  else if (value.is_object() && value.contains("ref") && value["ref"].is_string())
    name = value["ref"].get<std::string>();
  else {
    error = "expected an object name or path";
    return nullptr;
  }
  engine::Object* object = ObjectSelector::Find(runtime_, name, error);
  return object ? object->shared_from_this() : nullptr;
}

bool FieldPath::Parse(std::string_view text, std::string& error) {
  text_ = std::string(text);
  object_.clear();
  members_.clear();
  elements_.clear();
  std::string_view rest = text;
  if (!rest.empty() && rest.front() == '"') {
    const auto close = rest.find('"', 1);
    if (close == std::string_view::npos) {
      error = "a quote is not closed in " + text_;
      return false;
    }
    object_ = std::string(rest.substr(1, close - 1));
    rest.remove_prefix(close + 1);
    if (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
  } else {
    const auto dot = rest.find('.');
    object_ = std::string(rest.substr(0, dot));
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  }
  std::vector<std::string> parts;
  while (!rest.empty()) {
    const auto dot = rest.find('.');
    parts.emplace_back(rest.substr(0, dot));
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (object_.empty() || parts.empty()) {
    error =
        "expected OBJECT.Component.field, OBJECT.transform.position or OBJECT.active, got " + text_;
    return false;
  }
  const size_t memberCount = (parts[0] == "active" || parts[0] == "activeInHierarchy" ||
                              parts[0] == "name" || parts[0] == "tag")
                                 ? 1
                                 : 2;
  if (parts.size() < memberCount) {
    error = "\"" + text_ + "\" names no field (expected " + parts[0] + ".<field>)";
    return false;
  }
  members_.assign(parts.begin(), parts.begin() + static_cast<long>(memberCount));
  for (size_t i = memberCount; i < parts.size(); ++i) {
    if (!IsElementPick(parts[i])) {
      error = "\"" + parts[i] + "\" in " + text_ + " is not x, y, z, w or an index";
      return false;
    }
    elements_.push_back(parts[i]);
  }
  return true;
}

engine::Object* FieldPath::FindObject(engine::Runtime& runtime, std::string& error) const {
  return ObjectSelector::Find(runtime, object_, error);
}

bool FieldPath::ReadWhole(engine::Runtime&, engine::Object& object, nlohmann::json& out,
                          std::string& error) const {
  const std::string& first = members_[0];
  if (first == "active") {
    out = object.activeSelf();
    return true;
  }
  if (first == "activeInHierarchy") {
    out = object.activeInHierarchy();
    return true;
  }
  if (first == "name") {
    out = object.name();
    return true;
  }
  if (first == "tag") {
    out = object.tag();
    return true;
  }
  const std::string& second = members_[1];
  if (first == "transform") {
    const auto& t = object.transform();
    if (second == "position")
      out = Vec(t.position());
    else if (second == "localPosition")
      out = Vec(t.localPosition());
    else if (second == "eulerAngles")
      out = Vec(t.eulerAngles());
    else if (second == "localEulerAngles")
      out = Vec(t.localEulerAngles());
    else if (second == "localScale")
      out = Vec(t.localScale());
    else {
      error = "transform has no \"" + second +
              "\" (position, localPosition, eulerAngles, localEulerAngles, localScale)";
      return false;
    }
    return true;
  }
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(first);
  engine::Component* component = type ? object.GetComponent(*type) : nullptr;
  if (!component) {
    error = "\"" + object.name() + "\" has no component " + first;
    return false;
  }
  const engine::FieldInfo* field = type->FindField(second);
  if (!field) {
    error = first + " has no field \"" + second + "\"";
    return false;
  }
  out = field->read(*component);
  return true;
}

bool FieldPath::WriteWhole(engine::Runtime& runtime, engine::Object& object,
                           const nlohmann::json& value, std::string& error) const {
  const std::string& first = members_[0];
  if (first == "active") {
    if (!value.is_boolean()) {
      error = "active takes true or false";
      return false;
    }
    object.SetActive(value.get<bool>());
    return true;
  }
  if (first == "activeInHierarchy" || first == "name" || first == "tag") {
    if (first == "name" && value.is_string()) {
      object.SetName(value.get<std::string>());
      return true;
    }
    if (first == "tag" && value.is_string()) {
      object.SetTag(value.get<std::string>());
      return true;
    }
    error = first + " cannot be set this way";
    return false;
  }
  const std::string& second = members_[1];
  if (first == "transform") {
    glm::vec3 v{};
    if (!ToVec(value, v)) {
      error = "transform values are three numbers, e.g. 0 1 2";
      return false;
    }
    auto& t = object.transform();
    if (second == "position")
      t.SetPosition(v);
    else if (second == "localPosition")
      t.SetLocalPosition(v);
    else if (second == "eulerAngles")
      t.SetEulerAngles(v);
    else if (second == "localEulerAngles")
      t.SetLocalEulerAngles(v);
    else if (second == "localScale")
      t.SetLocalScale(v);
    else {
      error = "transform has no \"" + second + "\"";
      return false;
    }
    return true;
  }
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(first);
  engine::Component* component = type ? object.GetComponent(*type) : nullptr;
  if (!component) {
    error = "\"" + object.name() + "\" has no component " + first;
    return false;
  }
  const engine::FieldInfo* field = type->FindField(second);
  if (!field) {
    error = first + " has no field \"" + second + "\"";
    return false;
  }
  ScriptRefResolver resolver(runtime);
  error = field->write(*component, value, resolver);
  if (!error.empty()) error = text_ + ": " + error;
  return error.empty();
}

bool FieldPath::Read(engine::Runtime& runtime, nlohmann::json& out, std::string& error) const {
  engine::Object* object = FindObject(runtime, error);
  if (!object || !ReadWhole(runtime, *object, out, error)) return false;
  for (const auto& pick : elements_) {
    const int index = ElementIndex(pick);
    if (!out.is_array() || index >= static_cast<int>(out.size())) {
      error = text_ + ": no element " + pick + " in " + ValueText::Show(out);
      return false;
    }
    nlohmann::json element = out[static_cast<size_t>(index)];
    out = std::move(element);
  }
  return true;
}

bool FieldPath::Write(engine::Runtime& runtime, const nlohmann::json& value,
                      std::string& error) const {
  // Game values are 32-bit floats; a larger number would not convert safely.
  if (ValueText::BeyondFloat(value)) {
    error = text_ + ": " + ValueText::Show(value) + " is too large for a game value";
    return false;
  }
  engine::Object* object = FindObject(runtime, error);
  if (!object) return false;
  if (elements_.empty()) return WriteWhole(runtime, *object, value, error);
  // One element: read the whole value, change the element, write it back.
  nlohmann::json whole;
  if (!ReadWhole(runtime, *object, whole, error)) return false;
  nlohmann::json* at = &whole;
  for (const auto& pick : elements_) {
    const int index = ElementIndex(pick);
    if (!at->is_array() || index >= static_cast<int>(at->size())) {
      error = text_ + ": no element " + pick;
      return false;
    }
    at = &(*at)[static_cast<size_t>(index)];
  }
  *at = value;
  return WriteWhole(runtime, *object, whole, error);
}

}  // namespace app
