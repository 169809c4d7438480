#pragma once
// A scene file as read and checked, ready to be built into objects on the main loop.
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct TypeInfo;

/// A file name or JSON pointer that the specs read from one file share.
using SpecText = std::shared_ptr<const std::string>;
inline const SpecText& NoSpecText() {
  static const auto kNone = std::make_shared<const std::string>();
  return kNone;
}

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  /// Field values by name, shared by the copies of one component as read (prefab instances,
  /// grid cells) until one of them changes its own.
  std::shared_ptr<nlohmann::json> fields = NoFields();
  SpecText pointer = NoSpecText();  ///< JSON pointer of the component in its file, for messages
  SpecText file = NoSpecText();

  /// The field values to change, made this component's own first.
  nlohmann::json& EditFields() {
    if (fields.use_count() != 1) fields = std::make_shared<nlohmann::json>(*fields);
    return *fields;
  }

 private:
  static const std::shared_ptr<nlohmann::json>& NoFields() {
    static const auto kNone = std::make_shared<nlohmann::json>(nlohmann::json::object());
    return kNone;
  }
};

struct ObjectSpec {
  std::string id;  ///< Unique in the scene after prefab expansion; may be empty.
  std::string name;
  std::string tag;
  std::string layer = "Default";
  bool active = true;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  ///< Euler degrees
  glm::vec3 scale{1.0f};
  std::vector<ComponentSpec> components;
  std::vector<ObjectSpec> children;
  SpecText pointer = NoSpecText();
  SpecText file = NoSpecText();
};

struct SceneData {
  std::string name;
  std::string file;
  nlohmann::json settings = nlohmann::json::object();
  std::vector<ObjectSpec> roots;
};

}  // namespace engine
