#include "engine/render/MeshLibrary.h"

#include <algorithm>

#include "engine/render/MeshFactory.h"

namespace engine {

int MeshLibrary::Find(const std::string& name) {
  if (auto it = ids_.find(name); it != ids_.end()) return it->second;
  auto built = MeshFactory::Build(name);
  if (!built) return ids_[name] = -1;
  Entry entry;
  entry.centre = built->bounds.center();
  for (const auto& v : built->vertices)
    entry.radius = std::max(entry.radius, glm::length(v.position - entry.centre));
  entry.data = std::move(*built);
  entries_.push_back(std::move(entry));
  return ids_[name] = static_cast<int>(entries_.size()) - 1;
}

}  // namespace engine
