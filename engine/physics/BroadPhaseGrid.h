#pragma once
// Which colliders may touch a box or a ray: a hashed uniform grid of cubic cells.
//
// Each item sits in every cell its box covers; an item that would cover very many cells
// (a long floor) goes on a short list that every query looks at. Queries touch only the
// cells they cover, so their cost does not grow with the number of items in the level,
// and moving an item updates only its own cells.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <unordered_map>
#include <vector>

#include "engine/core/Bounds.h"

namespace engine {

class BroadPhaseGrid {
 public:
  explicit BroadPhaseGrid(float cellSize = 8.0f);

  /// Both return true when this call left the item out of the grid: a box that is not
  /// finite or reaches past the cells the grid can number is never found by queries
  /// (until a later update brings it back in reach).
  bool Insert(int id, const Bounds& bounds);
  bool Update(int id, const Bounds& bounds);
  /// Whether the item is held but left out for its unusable box.
  bool IsOutside(int id) const { return Contains(id) && items_[size_t(id)].outside; }
  void Remove(int id);
  bool Contains(int id) const;
  size_t size() const { return count_; }

  /// Items whose boxes touch `bounds`, each once.
  void Query(const Bounds& bounds, std::vector<int>& out);

  /// Visits items near the ray in order of the cells it crosses, each once; `visit(id)`
  /// returns the distance the ray still needs to reach (the nearest hit so far).
  template <typename F>
  void Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, F&& visit);

 private:
  /// Kept small (a level has tens of thousands): its cells follow from its box.
  struct Item {
    Bounds bounds;
    uint32_t stamp = 0;
    bool live = false;
    bool large = false;
    bool outside = false;  ///< held, but in no cell and not in large_
  };
  bool Usable(const Bounds& bounds) const;
  static uint64_t Key(int x, int y, int z);
  glm::ivec3 CellOf(const glm::vec3& p) const;
  /// Puts the item into the cells of its box; Unplace takes it out of them again, so its
  /// box must not change in between.
  void Place(int id);
  void Unplace(int id);
  uint32_t NextStamp();
  bool Mark(int id);  ///< true the first time an item is seen in the current query

  float cellSize_;
  float inverse_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
  std::vector<Item> items_;
  std::vector<int> large_;
  Bounds extent_;  ///< grows to cover every item ever placed: where rays can stop looking
  bool hasExtent_ = false;
  size_t count_ = 0;
  uint32_t stamp_ = 0;
};

template <typename F>
void BroadPhaseGrid::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             F&& visit) {
  NextStamp();
  float reach = maxDistance;
  for (int id : large_)
    if (Mark(id)) reach = std::min(reach, visit(id));
  if (!hasExtent_) return;

  // Clip the ray to the region that holds items, then walk the cells it crosses.
  float t0 = 0.0f;
  float t1 = reach;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(direction[i]) < 1e-12f) {
      if (origin[i] < extent_.min[i] || origin[i] > extent_.max[i]) return;
      continue;
    }
    float a = (extent_.min[i] - origin[i]) / direction[i];
    float b = (extent_.max[i] - origin[i]) / direction[i];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  if (t0 > t1) return;

  const glm::vec3 start = origin + direction * t0;
  glm::ivec3 cell = CellOf(start);
  glm::ivec3 step(0);
  glm::vec3 tNext(std::numeric_limits<float>::infinity());
  glm::vec3 tDelta(std::numeric_limits<float>::infinity());
  for (int i = 0; i < 3; ++i) {
    if (std::abs(direction[i]) < 1e-12f) continue;
    step[i] = direction[i] > 0.0f ? 1 : -1;
    const float boundary = (cell[i] + (step[i] > 0 ? 1 : 0)) * cellSize_;
    tNext[i] = t0 + (boundary - start[i]) / direction[i];
    tDelta[i] = cellSize_ / std::abs(direction[i]);
  }
  for (int guard = 0; guard < 1 << 20; ++guard) {
    auto it = cells_.find(Key(cell.x, cell.y, cell.z));
    if (it != cells_.end())
      for (size_t k = 0; k < it->second.size(); ++k) {
        const int id = it->second[k];
        if (Mark(id)) reach = std::min(reach, visit(id));
      }
    int axis = 0;
    if (tNext[1] < tNext[axis]) axis = 1;
    if (tNext[2] < tNext[axis]) axis = 2;
    if (tNext[axis] > std::min(reach, t1)) return;
    cell[axis] += step[axis];
    tNext[axis] += tDelta[axis];
  }
}

}  // namespace engine
