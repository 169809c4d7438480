/*
 * Keeps parsed scenes in one process-wide list under a mutex. Find returns an entry only if its
 * key, its text and the present content of its prefab files all match; Keep replaces the entry of
 * the same key and evicts by last use until the new one fits. The stamps come from clock_, which
 * both advance.
 */
#include "engine/core/ParsedScenes.h"

#include <algorithm>

#include "engine/core/ContentReader.h"

namespace engine {

ParsedScenes& ParsedScenes::Instance() {
  static ParsedScenes known;
  return known;
}

std::string ParsedScenes::Key(const std::string& sceneName, const std::string& file,
                              const std::string& prefabDir) {
  // Newlines cannot end a scene name taken from the list, and separate the parts otherwise.
  return sceneName + '\n' + file + '\n' + prefabDir;
}

size_t ParsedScenes::Entry::bytes() const {
  size_t total = text.size();
  for (const Source& s : prefabs) total += s.text.size();
  return total;
}

// A file that can no longer be read counts as changed.
bool ParsedScenes::StillHolds(const Source& source) {
  std::string now;
  std::string error;
  return ContentReader::ReadText(source.path, now, error) && now == source.text;
}

std::shared_ptr<const SceneData> ParsedScenes::Find(const std::string& key,
                                                    const std::string& text) {
  const std::lock_guard lock(mutex_);
  const auto it =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  // The comparisons in memory come first, so prefab files are read from disk only when the scene's
  // own text matches. Those reads happen under the lock, and other callers wait for them.
  if (it == entries_.end() || it->text != text ||
      !std::all_of(it->prefabs.begin(), it->prefabs.end(), StillHolds))
    return nullptr;
  it->used = ++clock_;
  return it->data;
}

void ParsedScenes::Keep(const std::string& key, std::string text, std::vector<Source> prefabs,
                        std::shared_ptr<const SceneData> data) {
  Entry entry{key, std::move(text), std::move(prefabs), std::move(data)};
  const size_t bytes = entry.bytes();
  // Also lets the eviction loop end: with the list empty, bytes_ is 0 and the entry fits, so
  // min_element never runs on an empty list.
  if (bytes > kBudget) return;
  const std::lock_guard lock(mutex_);
  entry.used = ++clock_;
  const auto same =
      std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
  if (same != entries_.end()) {
    // Must come before the erase and match what was added, so an entry's texts may not change once
    // it is kept.
    bytes_ -= same->bytes();
    entries_.erase(same);
  }
  while (bytes_ + bytes > kBudget) {
    const auto oldest =
        std::min_element(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.used < b.used; });
    bytes_ -= oldest->bytes();
    entries_.erase(oldest);
  }
  bytes_ += bytes;
  entries_.push_back(std::move(entry));
}

}  // namespace engine
