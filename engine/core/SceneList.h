#pragma once
// The scenes of the game and their indices, from content/scenes/index.json.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneList {
 public:
  /// Reads the list; false with `error` set when the file is missing or malformed.
  bool Load(const std::filesystem::path& contentDir, std::string& error);
  /// Adds a scene by file (tests and fixtures outside the content folder).
  void Add(std::string name, std::filesystem::path file);

  std::optional<int> IndexOf(std::string_view name) const;
  const std::string* NameAt(int index) const;
  std::optional<std::filesystem::path> FileOf(std::string_view name) const;
  int size() const { return static_cast<int>(entries_.size()); }
  const std::filesystem::path& prefabDir() const { return prefabDir_; }
  void SetPrefabDir(std::filesystem::path dir) { prefabDir_ = std::move(dir); }

 private:
  struct Entry {
    std::string name;
    std::filesystem::path file;
  };
  std::vector<Entry> entries_;
  std::filesystem::path prefabDir_;
};

}  // namespace engine
