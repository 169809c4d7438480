#pragma once
// A scene file as read and checked, ready to be built into objects on the main loop.
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

struct TypeInfo;

struct ComponentSpec {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  /// Field values by name, shared by the copies of a spec (prefab instances, grid cells)
  /// until one of them changes its own.
  std::shared_ptr<nlohmann::json> fields = NoFields();
  std::string pointer;  ///< JSON pointer of the component in its file, for messages
  std::string file;

  /// The field values to change, made this spec's own first.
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
  std::string pointer;
  std::string file;
};

struct SceneData {
  std::string name;
  std::string file;
  nlohmann::json settings = nlohmann::json::object();
  std::vector<ObjectSpec> roots;
};

}  // namespace engine
