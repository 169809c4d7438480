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
  ~Scene() {
    KeepRoots();
    for (RootsKeeper* k = keeper_; k; k = k->outer) k->sceneGone = true;
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
  /// Scene-wide values for the presentation systems (light, fog, sky, canvas).
  const nlohmann::json& settings() const { return settings_; }
  void SetSettings(nlohmann::json settings) { settings_ = std::move(settings); }

 private:
  friend class ObjectTree;
  friend class SceneBuilder;
  friend class Runtime;
  /// A walk over the roots that must see them as they were when it began, though its
  /// steps may change the list: the list is copied only when that happens, just before.
  struct RootsKeeper {
    std::vector<std::shared_ptr<Object>> before;
    bool taken = false;
    bool sceneGone = false;
    RootsKeeper* outer = nullptr;  ///< a walk of the same scene still under way
  };
  /// Called before any change to the roots.
  void KeepRoots() {
    for (RootsKeeper* k = keeper_; k; k = k->outer)
      if (!k->taken) {
        k->before = roots_;
        k->taken = true;
      }
  }
  RootsKeeper* keeper_ = nullptr;
  std::string name_;
  int buildIndex_ = -1;
  std::vector<std::shared_ptr<Object>> roots_;
  nlohmann::json settings_ = nlohmann::json::object();
};

}  // namespace engine
