/*
 * Keeps scene names with their files in a fixed order, where the position of an entry is the
 * scene's index. Load fills the list from the content folder, Add extends it, and the lookups
 * search it from the front, so the first of two equal names wins.
 */
#include "engine/core/SceneList.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

bool SceneList::Load(const std::filesystem::path& contentDir, std::string& error) {
  const auto file = contentDir / "scenes" / "index.json";
  prefabDir_ = contentDir / "prefabs";
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot read the scene list";
    return false;
  }
  // With exceptions turned off, bad JSON comes back as a discarded value, which the next check
  // turns into an error.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    error = file.string() + ": expected {\"scenes\": [\"Name\", ...]}";
    return false;
  }
  entries_.clear();
  for (size_t i = 0; i < j["scenes"].size(); ++i) {
    const auto& item = j["scenes"][i];
    if (!item.is_string()) {
      error = file.string() + " at /scenes/" + std::to_string(i) + ": expected a scene name";
      return false;
    }
    const auto name = item.get<std::string>();
    entries_.push_back({name, contentDir / "scenes" / (name + ".json")});
  }
  return true;
}

// A known name keeps its index and only gets the new file.
void SceneList::Add(std::string name, std::filesystem::path file) {
  for (auto& e : entries_)
    if (e.name == name) {
      e.file = std::move(file);
      return;
    }
  entries_.push_back({std::move(name), std::move(file)});
}

std::optional<int> SceneList::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return std::nullopt;
}

// The pointer leads into the list and is good only until the list changes.
const std::string* SceneList::NameAt(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return &entries_[static_cast<size_t>(index)].name;
}

std::optional<std::filesystem::path> SceneList::FileOf(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.name == name) return e.file;
  return std::nullopt;
}

}  // namespace engine
