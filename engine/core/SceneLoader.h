#pragma once
// Reads scene and prefab files into SceneData: checked, prefabs expanded, ids made unique.
//
// Safe to run off the main loop: it only reads files and the type registry.
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/ContentReader.h"
#include "engine/core/ParsedScenes.h"
#include "engine/core/SceneData.h"

namespace engine {

class SceneLoader {
 public:
  /// Deepest nesting of arrays and objects a scene or prefab file may have; deeper files
  /// are refused before anything copies them.
  static constexpr int kMaxNesting = 256;

  explicit SceneLoader(std::filesystem::path prefabDir) : prefabDir_(std::move(prefabDir)) {}

  /// The whole scene file, or nullptr with `error` naming file, place and problem. A file
  /// read before from the same texts (its own and its prefabs') is not read again.
  std::shared_ptr<const SceneData> LoadFile(const std::string& sceneName,
                                            const std::filesystem::path& file, std::string& error);
  /// A scene from JSON already in memory (tests, generated scenes).
  std::shared_ptr<SceneData> LoadJson(const std::string& sceneName, const nlohmann::json& root,
                                      const std::string& file, std::string& error);
  /// One object (with its children) from a prefab file.
  std::optional<ObjectSpec> LoadPrefab(const std::string& prefab, std::string& error);

 private:
  /// Parse for a document whose nesting is known to be within kMaxNesting; whatever the
  /// JSON library throws refuses the scene.
  std::shared_ptr<SceneData> ParseChecked(const std::string& sceneName, const nlohmann::json& root,
                                          const std::string& file, std::string& error);
  std::shared_ptr<SceneData> Parse(const std::string& sceneName, const nlohmann::json& root,
                                   const std::string& file, std::string& error);
  bool ParseObjectList(const ContentReader& list, std::vector<ObjectSpec>& out, int depth);
  bool ParseObject(const ContentReader& object, ObjectSpec& out, int depth);
  bool ExpandPlacements(const ContentReader& object, std::vector<ObjectSpec>& out, int depth);
  bool ExpandPrefab(const ContentReader& object, ObjectSpec& out, int depth);
  bool ExpandGrid(const ContentReader& object, std::vector<ObjectSpec>& out, int depth);
  /// The prefab file's document, read once per loader; null when it cannot be read.
  const nlohmann::json* PrefabBody(const ContentReader& reference, const std::string& prefab);

  /// A prefab's body as read once, before an instance's ids are scoped: a copy serves every
  /// later instance whose reading could not have gone otherwise.
  struct Template {
    ObjectSpec body;
    std::set<std::string> local;  ///< the body's ids
    int reach = 0;                ///< nesting the body's reading went below its own
    int instances = 0;            ///< unnamed prefab instances numbered inside the body
  };
  /// Reads `object` at `depth` like ParseObject, or copies what `memo` kept of an earlier
  /// reading of the same value; keeps this reading in `memo` when a copy may stand for it.
  bool ParseRemembered(const ContentReader& object, ObjectSpec& out, int depth,
                       std::optional<Template>& memo);
  /// The body of `prefab` and its ids, read below `depth` (from the template when it
  /// serves); false with the problem recorded.
  bool ReadBody(const ContentReader& reference, const std::string& prefab, int depth,
                ObjectSpec& out, std::set<std::string>& local);

  std::filesystem::path prefabDir_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> prefabCache_;
  std::map<std::string, std::optional<Template>> templates_;
  std::vector<ParsedScenes::Source> prefabsRead_;  // the texts this reading's prefabs had
  int instanceCounter_ = 0;
  int deepest_ = 0;              // deepest nesting a ParseObject call has seen
  bool numberedIdKept_ = false;  // an unnamed instance kept its numbered id
};

}  // namespace engine
