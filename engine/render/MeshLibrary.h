#pragma once
// The generated meshes by name, each built once and known by a small id from then on; the
// coarser detail levels of a round mesh get ids of their own, built when first asked for.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshData.h"
#include "engine/render/MeshFactory.h"

namespace engine {

class MeshLibrary {
 public:
  /// The mesh's id (full detail), building it on first use; -1 for a name MeshFactory does
  /// not know.
  int Find(const std::string& name);
  /// The id of mesh `id` (of any level) at a detail level (0 full .. MeshFactory::kCoarsest),
  /// building it on first use; a flat mesh, the same at every level, answers its own id.
  int Detail(int id, int level);
  /// The coarsest level whose round outline stays within a pixel of the full mesh's, for a
  /// mesh whose bounding sphere's radius covers `radiusPixels` on screen.
  static int DetailFor(float radiusPixels);

  const MeshData& mesh(int id) const { return entries_[static_cast<size_t>(id)].data; }
  /// The bounding sphere in the mesh's own space (the full mesh's, at every level).
  const glm::vec3& centre(int id) const { return entries_[static_cast<size_t>(id)].centre; }
  float radius(int id) const { return entries_[static_cast<size_t>(id)].radius; }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  static constexpr int kUnbuilt = -2;
  struct Entry {
    MeshData data;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    std::string name;
    int full = -1;                                          // the id of its full detail
    std::array<int, MeshFactory::kCoarsest + 1> details{};  // ids by level; kUnbuilt
  };
  std::unordered_map<std::string, int> ids_;  // unknown names map to -1
  std::vector<Entry> entries_;
};

}  // namespace engine
