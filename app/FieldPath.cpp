/*
 * Turns a script's dotted text into an object name, a description, a field and element picks, then
 * reads or writes that value as JSON. Parse has to succeed first, since Read and Write work from
 * what it stored. The object is looked up again on each call, so a path holds no pointer into the
 * running game. The field's own read and write functions handle the whole value; a single element
 * is picked out of, or changed in, that JSON copy.
 */
#include "app/FieldPath.h"

#include <charconv>

#include "app/ObjectSelector.h"
#include "app/ValueText.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

namespace app {
namespace {

// Gives 0 to 3 for x to w, else the number itself, or -1 when the text is neither. The number has
// to use up the whole text, so "2a", an empty pick, "-1" and a value too large for an int are all
// refused.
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

/// The description a path member names: exactly, or with its first letter raised
/// (`transform` is the object's Transform description); nullptr when none.
const engine::TypeInfo* DescriptionNamed(const std::string& member) {
  const auto& registry = engine::TypeRegistry::Instance();
  // The exact name wins, so a description that itself starts with a small letter is not hidden by
  // its raised form.
  if (const auto* type = registry.Find(member)) return type;
  if (member.empty() || member[0] < 'a' || member[0] > 'z') return nullptr;
  std::string raised = member;
  raised[0] = static_cast<char>(raised[0] - 'a' + 'A');
  return registry.Find(raised);
}

// A name that is both a field of Object and a description counts as the description, so that
// OBJECT.Type.field still reaches it.
bool IsObjectField(const std::string& member) {
  const auto* object = engine::TypeRegistry::Instance().Find("Object");
  return object && object->FindField(member) && !engine::TypeRegistry::Instance().Find(member);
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
  // shared_from_this needs an object that a shared_ptr already owns; for any other it throws.
  return object ? object->shared_from_this() : nullptr;
}

// For example, "Main Camera".transform.position.x gives the object Main Camera, the field position
// and the pick x; the type is Transform when only that spelling has a description. After a failure
// the members may be partly filled.
bool FieldPath::Parse(std::string_view text, std::string& error) {
  text_ = std::string(text);
  object_.clear();
  type_.clear();
  field_.clear();
  elements_.clear();
  std::string_view rest = text;
  // Inside quotes, dots belong to the name. There is no escape character, so the next quote always
  // ends it.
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
    // Without a dot, substr(0, npos) takes the whole text as the object; parts then stays empty
    // and the path is refused below.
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
  // OBJECT.field is a field of the object's own description; OBJECT.Type.field any other.
  const bool objectField = IsObjectField(parts[0]);
  // Also the index where element picks begin: 1 in hero.active, 2 in hero.transform.position.x.
  const size_t memberCount = objectField ? 1 : 2;
  if (parts.size() < memberCount) {
    error = "\"" + text_ + "\" names no field (expected " + parts[0] + ".<field>)";
    return false;
  }
  if (objectField) {
    type_ = "Object";
    field_ = parts[0];
  } else {
    const engine::TypeInfo* type = DescriptionNamed(parts[0]);
    // An unknown description is no error yet: the name is kept as written, and FindField reports
    // it as a missing component once the object is known.
    type_ = type ? type->name : parts[0];
    field_ = parts[1];
  }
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

const engine::FieldInfo* FieldPath::FindField(engine::Object& object,
                                              std::optional<engine::Subject>& subject,
                                              std::string& error) const {
  const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(type_);
  if (type && type->on) subject = type->on(object);
  // Callers pass in an empty subject, so a filled one proves that type is not null for the lookup
  // below.
  if (!subject) {
    error = "\"" + object.name() + "\" has no component " + type_;
    return nullptr;
  }
  const engine::FieldInfo* field = type->FindField(field_);
  if (!field) error = type_ + " has no field \"" + field_ + "\"";
  return field;
}

bool FieldPath::ReadWhole(engine::Object& object, nlohmann::json& out, std::string& error) const {
  std::optional<engine::Subject> subject;
  const engine::FieldInfo* field = FindField(object, subject, error);
  if (!field) return false;
  out = field->read(*subject);
  return true;
}

bool FieldPath::WriteWhole(engine::Runtime& runtime, engine::Object& object,
                           const nlohmann::json& value, std::string& error) const {
  std::optional<engine::Subject> subject;
  const engine::FieldInfo* field = FindField(object, subject, error);
  if (!field) return false;
  ScriptRefResolver resolver(runtime);
  // The field's write answers with an error text, empty on success, so this also clears whatever
  // error held before.
  error = field->write(*subject, value, resolver);
  if (!error.empty()) error = text_ + ": " + error;
  return error.empty();
}

bool FieldPath::Read(engine::Runtime& runtime, nlohmann::json& out, std::string& error) const {
  engine::Object* object = FindObject(runtime, error);
  if (!object || !ReadWhole(*object, out, error)) return false;
  // Picks apply one after the other: .1.x takes element 1 and then element 0 of that. Each level
  // has to be an array.
  for (const auto& pick : elements_) {
    const int index = ElementIndex(pick);
    if (!out.is_array() || index >= static_cast<int>(out.size())) {
      error = text_ + ": no element " + pick + " in " + ValueText::Show(out);
      return false;
    }
    // The element lives inside out, so it is taken as a separate value before out is replaced.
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
  if (!ReadWhole(*object, whole, error)) return false;
  nlohmann::json* at = &whole;
  for (const auto& pick : elements_) {
    const int index = ElementIndex(pick);
    if (!at->is_array() || index >= static_cast<int>(at->size())) {
      error = text_ + ": no element " + pick;
      return false;
    }
    // Points into whole, so the assignment after the loop changes the copy in place. The game
    // itself sees nothing until WriteWhole, and a bad pick leaves it untouched.
    at = &(*at)[static_cast<size_t>(index)];
  }
  *at = value;
  return WriteWhole(runtime, *object, whole, error);
}

}  // namespace app
