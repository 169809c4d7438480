#pragma once
// A loaded scene: its name, its index in the scene list, its root objects and settings.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Object;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
  /// Scene-wide values for the presentation systems (light, fog, sky, canvas).
  const nlohmann::json& settings() const { return settings_; }
  void SetSettings(nlohmann::json settings) { settings_ = std::move(settings); }

 private:
  friend class ObjectTree;
  friend class SceneBuilder;
  std::string name_;
  int buildIndex_ = -1;
  std::vector<std::shared_ptr<Object>> roots_;
  nlohmann::json settings_ = nlohmann::json::object();
};

}  // namespace engine
