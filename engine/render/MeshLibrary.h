#pragma once
// The generated meshes by name, each built once and known by a small id from then on.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

class MeshLibrary {
 public:
  /// The mesh's id, building it on first use; -1 for a name MeshFactory does not know.
  int Find(const std::string& name);
  const MeshData& mesh(int id) const { return entries_[static_cast<size_t>(id)].data; }
  /// The bounding sphere in the mesh's own space.
  const glm::vec3& centre(int id) const { return entries_[static_cast<size_t>(id)].centre; }
  float radius(int id) const { return entries_[static_cast<size_t>(id)].radius; }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    MeshData data;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
  };
  std::unordered_map<std::string, int> ids_;  // unknown names map to -1
  std::vector<Entry> entries_;
};

}  // namespace engine
