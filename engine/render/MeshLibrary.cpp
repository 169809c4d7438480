#include "engine/render/MeshLibrary.h"

#include <algorithm>

namespace engine {

int MeshLibrary::Find(const std::string& name) {
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  auto built = MeshFactory::Build(name);
  if (!built) return ids_[name] = -1;
  const int id = static_cast<int>(entries_.size());
  Entry entry;
  entry.centre = built->bounds.center();
  for (const auto& v : built->vertices)
    entry.radius = std::max(entry.radius, glm::length(v.position - entry.centre));
  entry.data = std::move(*built);
  entry.name = name;
  entry.full = id;
  entry.details.fill(kUnbuilt);
  entry.details[0] = id;
  entries_.push_back(std::move(entry));
  return ids_[name] = id;
}

int MeshLibrary::Detail(int id, int level) {
  level = std::clamp(level, 0, MeshFactory::kCoarsest);
  id = entries_[static_cast<size_t>(id)].full;
  int& known = entries_[static_cast<size_t>(id)].details[static_cast<size_t>(level)];
  if (known != kUnbuilt) return known;
  const Entry& full = entries_[static_cast<size_t>(id)];
  auto built = MeshFactory::Build(full.name, level);
  if (!built || built->indices.size() == full.data.indices.size()) return known = id;
  Entry entry;
  entry.centre = full.centre;
  entry.radius = full.radius;
  entry.data = std::move(*built);
  entry.name = full.name;
  entry.full = id;
  entry.details.fill(kUnbuilt);
  const int variant = static_cast<int>(entries_.size());
  entries_.push_back(std::move(entry));  // `known` and `full` may move with the vector
  entries_[static_cast<size_t>(id)].details[static_cast<size_t>(level)] = variant;
  return variant;
}

int MeshLibrary::DetailFor(float radiusPixels) {
  // A circle drawn with n sides misses by r (1 - cos(pi / n)): 0.076 r at 8 sides, 0.019 r
  // at 16, so a pixel of error at 13 and at 52 pixels.
  if (radiusPixels < 13.0f) return 2;
  if (radiusPixels < 52.0f) return 1;
  return 0;
}

}  // namespace engine
