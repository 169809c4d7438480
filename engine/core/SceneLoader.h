#pragma once
// Reads scene and prefab files into SceneData: checked, prefabs expanded, ids made unique.
//
// Safe to run off the main loop: it only reads files and the type registry.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/SceneData.h"

namespace engine {

class SceneLoader {
 public:
  /// Deepest nesting of arrays and objects a scene or prefab file may have; deeper files
  /// are refused before anything copies them.
  static constexpr int kMaxNesting = 256;

  explicit SceneLoader(std::filesystem::path prefabDir) : prefabDir_(std::move(prefabDir)) {}

  /// The whole scene file, or nullptr with `error` naming file, place and problem.
  std::shared_ptr<SceneData> LoadFile(const std::string& sceneName,
                                      const std::filesystem::path& file, std::string& error);
  /// A scene from JSON already in memory (tests, generated scenes).
  std::shared_ptr<SceneData> LoadJson(const std::string& sceneName, const nlohmann::json& root,
                                      const std::string& file, std::string& error);
  /// One object (with its children) from a prefab file.
  std::optional<ObjectSpec> LoadPrefab(const std::string& prefab, std::string& error);

 private:
  std::shared_ptr<SceneData> Parse(const std::string& sceneName, const nlohmann::json& root,
                                   const std::string& file, std::string& error);
  bool ReadJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error);
  bool ParseObjectList(const nlohmann::json& list, const std::string& pointer,
                       const std::string& file, std::vector<ObjectSpec>& out, std::string& error,
                       int depth);
  bool ParseObject(const nlohmann::json& j, const std::string& pointer, const std::string& file,
                   ObjectSpec& out, std::string& error, int depth);
  bool ParseComponent(const nlohmann::json& j, const std::string& pointer, const std::string& file,
                      ComponentSpec& out, std::string& error);
  bool ExpandPrefab(const nlohmann::json& j, const std::string& pointer, const std::string& file,
                    ObjectSpec& out, std::string& error, int depth);
  bool ExpandGrid(const nlohmann::json& j, const std::string& pointer, const std::string& file,
                  std::vector<ObjectSpec>& out, std::string& error, int depth);
  bool ApplyPlacement(const nlohmann::json& j, const std::string& pointer, const std::string& file,
                      ObjectSpec& out, std::string& error);

  std::filesystem::path prefabDir_;
  std::map<std::string, nlohmann::json> prefabCache_;
  int instanceCounter_ = 0;
};

}  // namespace engine
