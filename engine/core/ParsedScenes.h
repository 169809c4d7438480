#pragma once
// Scenes read before, each kept with every text its reading used: loading a level again (a
// run lost, a retry) skips reading and checking it while its file and its prefab files hold
// what they held then. Only readings without a problem are kept, and those name only
// component types that exist (types are never taken away). Loads off the main loop share
// it. It holds about a menu, a level and the screens between them; the least recently used
// go first.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/SceneData.h"

namespace engine {

class ParsedScenes {
 public:
  /// A file a reading used, with its text as read.
  struct Source {
    std::string path;
    std::string text;
  };

  static ParsedScenes& Instance();

  /// What names one reading: the scene's name, its file and where its prefabs are.
  static std::string Key(const std::string& sceneName, const std::string& file,
                         const std::string& prefabDir);

  /// The scene read before under `key` from this same `text`, whose prefab files still hold
  /// what they held then; nullptr otherwise.
  std::shared_ptr<const SceneData> Find(const std::string& key, const std::string& text);
  /// Keeps a scene that was read without a problem.
  void Keep(const std::string& key, std::string text, std::vector<Source> prefabs,
            std::shared_ptr<const SceneData> data);

 private:
  struct Entry {
    std::string key;
    std::string text;
    std::vector<Source> prefabs;
    std::shared_ptr<const SceneData> data;
    uint64_t used = 0;
    size_t bytes() const;
  };
  static bool StillHolds(const Source& source);
  static constexpr size_t kBudget = 512 * 1024;  // bytes of text kept

  std::mutex mutex_;
  std::vector<Entry> entries_;
  size_t bytes_ = 0;
  uint64_t clock_ = 0;
};

}  // namespace engine
