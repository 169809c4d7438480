#pragma once
// Which colliders may touch a box or a ray: a uniform grid of cubic cells.
//
// Each item sits in every cell its box covers; an item that would cover very many cells
// (a long floor) goes on a short list that every query looks at. Queries touch only the
// cells they cover, so their cost does not grow with the number of items in the level.
//
// Items that rest are packed: their cells are one flat table over one array of ids, made
// in bulk (a level's thousands of colliders join before its first query, and are filed in
// one pass instead of one map entry per cell). An item that moves to other cells, or joins
// among few, goes to a small hashed set of loose cells instead; the packed arrays are made
// again once loose, new or stale entries grow large beside them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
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
  /// Inline for a mover that stays in its cells (most frames): a box copy.
  bool Update(int id, const Bounds& bounds) {
    if (id >= 0 && size_t(id) < items_.size()) {
      Item& item = items_[size_t(id)];
      if (item.live && item.list == List::Loose && FitsWindow(bounds, looseWindows_[item.slot])) {
        NoteChange(id);
        item.bounds = bounds;
        return false;
      }
    }
    return Reenlist(id, bounds);
  }
  /// Whether the item is held but left out for its unusable box.
  bool IsOutside(int id) const { return Contains(id) && items_[size_t(id)].outside; }
  void Remove(int id);
  bool Contains(int id) const;
  size_t size() const { return count_; }
  /// The box the item was last given (the item must be held).
  const Bounds& BoundsOf(int id) const { return items_[size_t(id)].bounds; }

  /// Counts the changes of items (joins, moves, removals) so far.
  uint64_t changes() const { return changes_; }
  /// Whether every change after the count was `since` was to an item `mine(id)` accepts
  /// (false when there were too many to tell).
  template <typename F>
  bool ChangedOnly(uint64_t since, F&& mine) const {
    if (changes_ - since > kRecent) return false;
    for (uint64_t k = since; k < changes_; ++k)
      if (!mine(recent_[k % kRecent])) return false;
    return true;
  }

  /// Items whose boxes touch `bounds`, each once.
  void Query(const Bounds& bounds, std::vector<int>& out);

  /// Visits items near the ray in order of the cells it crosses, each once; `visit(id)`
  /// returns the distance the ray still needs to reach (the nearest hit so far).
  template <typename F>
  void Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, F&& visit);

  /// Whether two boxes touch (or overlap). Levels run along z, so most boxes near a query miss
  /// it along z: that axis is compared first.
  static bool Touch(const Bounds& x, const Bounds& y) {
    return x.min.z <= y.max.z && x.max.z >= y.min.z && x.min.x <= y.max.x && x.max.x >= y.min.x &&
           x.min.y <= y.max.y && x.max.y >= y.min.y;
  }

 private:
  /// Where an item is listed.
  enum class List : uint8_t { None, Fresh, Packed, Loose, Large };
  /// Kept to 32 bytes (a level has tens of thousands): its cells follow from its box.
  struct Item {
    Bounds bounds;
    uint32_t slot = 0;   ///< place in fresh_ or loose_
    uint16_t stamp = 0;  ///< the last query that saw it (all are cleared when the count wraps)
    List list = List::None;
    bool live : 1 = false;
    bool outside : 1 = false;  ///< held, but listed nowhere
  };
  /// The cells an item is listed in, from its lowest corner's to its highest corner's.
  struct CellRange {
    glm::ivec3 lo{0};
    glm::ivec3 hi{0};
  };
  using Lanes = float __attribute__((vector_size(16)));
  using IntLanes = int32_t __attribute__((vector_size(16)));
  /// Beside a loose item's cells: the box corners, in cell units, that keep it in them, as
  /// lanes min.x, min.y, min.z, max.x and max.y, max.z, max.z, max.z. A mover asks every
  /// frame whether it left its cells; four lane compares answer it.
  struct Window {
    Lanes fromA, toA, fromB, toB;
  };
  /// The window of `cells`, or one no box fits when a cell is near the grid's limits (there
  /// the floor's clamping decides, and the full path handles it).
  static Window WindowOf(const CellRange& cells);
  bool FitsWindow(const Bounds& bounds, const Window& w) const {
    const Lanes a = Lanes{bounds.min.x, bounds.min.y, bounds.min.z, bounds.max.x} * inverse_;
    const Lanes b = Lanes{bounds.max.y, bounds.max.z, bounds.max.z, bounds.max.z} * inverse_;
    // NaN fails every compare, so it takes the full path.
    const IntLanes in = (a >= w.fromA) & (a < w.toA) & (b >= w.fromB) & (b < w.toB);
    uint64_t halves[2];  // every lane true: both halves all ones
    std::memcpy(halves, &in, sizeof halves);
    return (halves[0] & halves[1]) == ~uint64_t(0);
  }
  /// One packed cell: its ids are packedIds_[first, first + count).
  struct Cell {
    uint64_t key = kNoKey;
    uint32_t first = 0;
    uint32_t count = 0;
  };
  static constexpr uint64_t kNoKey = ~uint64_t(0);
  /// Few loose items are looked at one by one instead of through their cells.
  static constexpr size_t kFewLoose = 16;
  /// Below this many new or stale items a repack is not worth its pass over everything.
  static constexpr size_t kMinPack = 64;

  static constexpr int kCellLimit = (1 << 20) - 1;
  /// The last few changed ids, by change count.
  static constexpr size_t kRecent = 4;
  void NoteChange(int id) {
    recent_[changes_ % kRecent] = id;
    ++changes_;
  }
  /// Update for an item that may change cells.
  bool Reenlist(int id, const Bounds& bounds);
  bool Usable(const Bounds& bounds) const;
  static uint64_t Key(int x, int y, int z);
  /// Inline: every query and update asks for two.
  glm::ivec3 CellOf(const glm::vec3& p) const {
    return {CellAlong(p.x), CellAlong(p.y), CellAlong(p.z)};
  }
  int CellAlong(float v) const {
    // Clamped first, with the limit as the first argument so that NaN goes to the lower
    // limit too: converting NaN to an integer is undefined. Then rounding toward zero and
    // stepping down below it is the floor (no library call). Both limits are whole numbers,
    // so they floor to themselves.
    const float f = std::min(float(kCellLimit), std::max(float(-kCellLimit), v * inverse_));
    const int t = int(f);
    return t - (f < float(t) ? 1 : 0);
  }
  /// Lists the item by its box: on the large list, among the new ones or in loose cells.
  void Enlist(int id, bool fresh);
  /// Takes the item off whatever lists it; its box must not have changed since it was listed.
  void Delist(int id);
  void AddLoose(int id, const CellRange& cells);
  void DropLoose(int id);
  /// Files the new items before a query: packs everything again, or adds them loose.
  void Settle() {
    if (!fresh_.empty() || packedStale_ > packedLive_ + kMinPack) SettleNow();
  }
  void SettleNow();
  void Pack();
  /// The packed cell of `key`, added (and `cells` counted) if new; may grow the table.
  Cell& FindOrAdd(uint64_t key, size_t& cells);
  const Cell* PackedCell(uint64_t key) const;
  /// Every id listed in the cell (packed ones, then loose ones unless `looseToo` is false).
  template <typename F>
  void ForCell(uint64_t key, bool looseToo, F&& f);
  void NextStamp();
  bool Mark(int id);  ///< true the first time an item is seen in the current query
  /// Both corners' cells at once, as CellOf gives them.
  CellRange CellsOf(const Bounds& b) const {
    const Lanes high = Lanes{} + float(kCellLimit);
    const Lanes low = -high;
    const Lanes a = Lanes{b.min.x, b.min.y, b.min.z, b.max.x} * inverse_;
    const Lanes c = Lanes{b.max.y, b.max.z, 0.0f, 0.0f} * inverse_;
    auto floorOf = [&](Lanes v) {
      // As CellAlong: clamped (NaN to the lower limit), then rounded toward zero and stepped
      // down below it.
      v = low < v ? v : low;
      v = v < high ? v : high;
      const IntLanes t = __builtin_convertvector(v, IntLanes);
      return t + (v < __builtin_convertvector(t, Lanes));
    };
    const IntLanes x = floorOf(a);
    const IntLanes y = floorOf(c);
    static_assert(sizeof(CellRange) == 6 * sizeof(int32_t));
    CellRange range;  // lo.x, lo.y, lo.z, hi.x, then hi.y, hi.z
    std::memcpy(static_cast<void*>(&range), &x, sizeof x);
    std::memcpy(reinterpret_cast<char*>(&range) + sizeof x, &y, 2 * sizeof(int32_t));
    return range;
  }
  /// Whether the query of `cells` looks at every item instead.
  static bool ScansAll(const CellRange& cells) {
    const glm::ivec3 span = cells.hi - cells.lo;
    // Fewer than 16 along each axis: at most 4096 cells.
    if (span.x >= 0 && span.y >= 0 && span.z >= 0 && span.x < 16 && span.y < 16 && span.z < 16)
      return false;
    return CellCount(cells.lo, cells.hi) > kScanCells;
  }
  static int64_t CellCount(const glm::ivec3& lo, const glm::ivec3& hi);
  /// Cells per item beyond which it is cheaper to look at the item on every query.
  static constexpr int64_t kLargeCells = 64;
  /// A query covering more cells than this looks at every item instead.
  static constexpr int64_t kScanCells = 4096;

  /// The packed items of a range of cells, with their boxes, found by a scan of the cells in
  /// place of the least recently used range.
  struct RangeItems;
  const RangeItems& PackedIn(const CellRange& cells);
  /// The remembered packed items of `cells`, made if none are.
  const RangeItems& RangeOf(const CellRange& cells);

  float cellSize_;
  float inverse_;
  std::vector<Item> items_;
  std::vector<int> large_;
  std::vector<int> fresh_;  ///< joined since the last query
  std::vector<int> loose_;
  /// Beside loose_: the cells each loose item is listed in (a mover is asked every frame
  /// whether it changed cells).
  std::vector<CellRange> looseRanges_;
  std::vector<Window> looseWindows_;  ///< beside looseRanges_
  std::unordered_map<uint64_t, std::vector<int>> looseCells_;
  std::vector<Cell> table_;  ///< open addressing, a power of two long (or empty)
  /// Each packed cell's ids, in id order: a query's answers do not depend on history.
  std::vector<int> packedIds_;
  /// The packed items of a few ranges of cells, each once, in the order a scan of the cells
  /// meets them: a mover asks about the same few cells frame after frame. They stand until
  /// the packed cells change (a pack, or a packed item leaving its cells).
  struct RangeItems {
    CellRange cells;
    std::vector<int> ids;
    /// Beside ids: the boxes, which stand as long as the list does (a packed item's box
    /// changes only through an update, which drops the lists).
    std::vector<Bounds> boxes;
    uint32_t used = 0;  ///< when last asked for: the least recent is replaced
  };
  std::array<RangeItems, 4> ranges_;
  size_t rangeCount_ = 0;
  uint32_t rangeClock_ = 0;
  size_t packedLive_ = 0;   ///< items still filed where they were packed
  size_t packedStale_ = 0;  ///< packed items since moved, removed or changed
  Bounds extent_;  ///< grows to cover the cells of every item ever listed: where rays stop looking
  bool hasExtent_ = false;
  size_t count_ = 0;
  uint16_t stamp_ = 0;
  uint64_t changes_ = 0;
  std::array<int, kRecent> recent_{};
};

inline const BroadPhaseGrid::RangeItems& BroadPhaseGrid::RangeOf(const CellRange& cells) {
  for (size_t k = 0; k < rangeCount_; ++k)
    if (std::memcmp(&ranges_[k].cells, &cells, sizeof cells) == 0) {
      ranges_[k].used = ++rangeClock_;
      return ranges_[k];
    }
  return PackedIn(cells);
}

template <typename F>
void BroadPhaseGrid::ForCell(uint64_t key, bool looseToo, F&& f) {
  if (const Cell* cell = PackedCell(key))
    for (uint32_t k = 0; k < cell->count; ++k) {
      const int id = packedIds_[cell->first + k];
      if (items_[size_t(id)].list == List::Packed) f(id);
    }
  if (!looseToo || loose_.empty()) return;
  auto it = looseCells_.find(key);
  if (it != looseCells_.end())
    for (size_t k = 0; k < it->second.size(); ++k) f(it->second[k]);
}

template <typename F>
void BroadPhaseGrid::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                             F&& visit) {
  Settle();
  NextStamp();
  float reach = maxDistance;
  for (int id : large_)
    if (Mark(id)) reach = std::min(reach, visit(id));
  const bool fewLoose = loose_.size() <= kFewLoose;
  if (fewLoose)
    for (size_t k = 0; k < loose_.size(); ++k)
      if (Mark(loose_[k])) reach = std::min(reach, visit(loose_[k]));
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
    ForCell(Key(cell.x, cell.y, cell.z), !fewLoose, [&](int id) {
      if (Mark(id)) reach = std::min(reach, visit(id));
    });
    int axis = 0;
    if (tNext[1] < tNext[axis]) axis = 1;
    if (tNext[2] < tNext[axis]) axis = 2;
    if (tNext[axis] > std::min(reach, t1)) return;
    cell[axis] += step[axis];
    tNext[axis] += tDelta[axis];
  }
}

}  // namespace engine
