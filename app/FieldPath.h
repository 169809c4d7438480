#pragma once
// Names a value of the running game the way scripts write it:
//   OBJECT.Component.field      herolevel1.PlayerController.desiredLane
//   OBJECT.transform.position   (also localPosition, eulerAngles, localEulerAngles, localScale)
//   OBJECT.active               the object's own shown flag (activeInHierarchy: shown in the scene)
// OBJECT is an object's name (the first found, hidden ones included), a slash path from a
// root object ("Canvas/LosePanel"), `@Type` (the first object carrying that component), or
// a name or path in double quotes when it holds dots or spaces.
// A trailing .x/.y/.z/.w or .N picks one element of a vector or list.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/TypeInfo.h"

namespace engine {
class Runtime;
class Object;
}  // namespace engine

namespace app {

class FieldPath {
 public:
  /// Splits the path; false with `error` when it is malformed.
  bool Parse(std::string_view text, std::string& error);

  bool Read(engine::Runtime& runtime, nlohmann::json& out, std::string& error) const;
  bool Write(engine::Runtime& runtime, const nlohmann::json& value, std::string& error) const;

  const std::string& text() const { return text_; }
  const std::string& objectName() const { return object_; }

 private:
  engine::Object* FindObject(engine::Runtime& runtime, std::string& error) const;
  bool ReadWhole(engine::Runtime& runtime, engine::Object& object, nlohmann::json& out,
                 std::string& error) const;
  bool WriteWhole(engine::Runtime& runtime, engine::Object& object, const nlohmann::json& value,
                  std::string& error) const;

  std::string text_;
  std::string object_;
  std::vector<std::string> members_;   // after the object: "transform","position" / "Type","field"
  std::vector<std::string> elements_;  // trailing element picks
};

/// Resolves object references written in scripts: a name, a path, or {"ref": path}.
class ScriptRefResolver : public engine::RefResolver {
 public:
  explicit ScriptRefResolver(engine::Runtime& runtime) : runtime_(runtime) {}
  std::shared_ptr<engine::Object> Resolve(const nlohmann::json& value,
                                          std::string& error) const override;

 private:
  engine::Runtime& runtime_;
};

}  // namespace app
