#include "engine/physics/BroadPhaseGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Every bit of the key reaches the low bits that pick the slot (z sits in the high bits).
size_t Slot(uint64_t key, size_t mask) {
  key ^= key >> 31;
  key *= 0xBF58476D1CE4E5B9ull;
  key ^= key >> 29;
  return size_t(key) & mask;
}

}  // namespace

// Saturates well below overflow: callers only compare against small limits.
int64_t BroadPhaseGrid::CellCount(const glm::ivec3& lo, const glm::ivec3& hi) {
  int64_t count = 1;
  for (int i = 0; i < 3; ++i)
    count = std::min<int64_t>(count * int64_t(hi[i] - lo[i] + 1), 1 << 30);
  return count;
}

BroadPhaseGrid::BroadPhaseGrid(float cellSize) : cellSize_(cellSize), inverse_(1.0f / cellSize) {}

uint64_t BroadPhaseGrid::Key(int x, int y, int z) {
  auto part = [](int v) { return uint64_t(uint32_t(v + (1 << 20)) & 0x1FFFFFu); };
  return part(x) | (part(y) << 21) | (part(z) << 42);
}

bool BroadPhaseGrid::Contains(int id) const {
  return id >= 0 && size_t(id) < items_.size() && items_[size_t(id)].live;
}

bool BroadPhaseGrid::Usable(const Bounds& bounds) const {
  const float reach = float(kCellLimit) * cellSize_;
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(bounds.min[i]) <= reach) || !(std::abs(bounds.max[i]) <= reach)) return false;
  return true;
}

bool BroadPhaseGrid::Insert(int id, const Bounds& bounds) {
  if (id < 0) return false;
  NoteChange(id);
  if (size_t(id) == items_.size())  // the next id: a level's colliders join in id order
    items_.emplace_back();
  else if (size_t(id) > items_.size())
    items_.resize(size_t(id) + 1);
  Item& item = items_[size_t(id)];
  const bool wasOutside = item.live && item.outside;
  if (item.live)
    Delist(id);
  else
    ++count_;
  item.live = true;
  item.bounds = bounds;
  item.outside = !Usable(bounds);
  if (item.outside) return !wasOutside;
  Enlist(id, true);
  return false;
}

BroadPhaseGrid::Window BroadPhaseGrid::WindowOf(const CellRange& cells) {
  // Well inside the limits a corner stays in cell k exactly when k <= v * inverse_ < k + 1,
  // and a box that does is within reach (Usable).
  constexpr int kInside = kCellLimit - 2;
  for (int i = 0; i < 3; ++i)
    if (std::abs(cells.lo[i]) > kInside || std::abs(cells.hi[i]) > kInside)
      return {Lanes{} + 1.0f, Lanes{}, Lanes{} + 1.0f, Lanes{}};
  const glm::vec3 lo(cells.lo);
  const glm::vec3 hi(cells.hi);
  Window w;
  w.fromA = Lanes{lo.x, lo.y, lo.z, hi.x};
  w.fromB = Lanes{hi.y, hi.z, hi.z, hi.z};
  w.toA = w.fromA + 1.0f;
  w.toB = w.fromB + 1.0f;
  return w;
}

bool BroadPhaseGrid::Reenlist(int id, const Bounds& bounds) {
  NoteChange(id);
  if (!Contains(id) || items_[size_t(id)].outside || !Usable(bounds)) return Insert(id, bounds);
  Item& item = items_[size_t(id)];
  if (item.list == List::Fresh) {
    Delist(id);
    item.bounds = bounds;
    Enlist(id, true);
    return false;
  }
  bool sameCells = false;
  if (item.list == List::Loose) {
    const CellRange& was = looseRanges_[item.slot];
    const CellRange now = CellsOf(bounds);
    sameCells = now.lo == was.lo && now.hi == was.hi;
  } else if (item.list == List::Packed) {
    const CellRange now = CellsOf(bounds);
    const CellRange was = CellsOf(item.bounds);
    sameCells = now.lo == was.lo && now.hi == was.hi;
  }
  if (sameCells) {
    item.bounds = bounds;                            // nothing to move
    if (item.list == List::Packed) rangeCount_ = 0;  // the ranges keep their items' boxes
    return false;
  }
  Delist(id);
  item.bounds = bounds;
  Enlist(id, false);
  return false;
}

void BroadPhaseGrid::Remove(int id) {
  if (!Contains(id)) return;
  NoteChange(id);
  Delist(id);
  items_[size_t(id)].live = false;
  --count_;
}

void BroadPhaseGrid::Enlist(int id, bool fresh) {
  Item& item = items_[size_t(id)];
  const CellRange cells = CellsOf(item.bounds);
  // The whole cells, not the box: an item may move within its cells without being listed
  // again, and rays must still reach it there.
  const Bounds covered{glm::vec3(cells.lo) * cellSize_, glm::vec3(cells.hi + 1) * cellSize_};
  if (hasExtent_) {
    extent_.min = glm::min(extent_.min, covered.min);
    extent_.max = glm::max(extent_.max, covered.max);
  } else {
    extent_ = covered;
    hasExtent_ = true;
  }
  if (CellCount(cells.lo, cells.hi) > kLargeCells) {
    item.list = List::Large;
    large_.push_back(id);
  } else if (fresh) {
    item.list = List::Fresh;
    item.slot = uint32_t(fresh_.size());
    fresh_.push_back(id);
  } else {
    AddLoose(id, cells);
  }
}

void BroadPhaseGrid::Delist(int id) {
  Item& item = items_[size_t(id)];
  switch (item.list) {
    case List::None:
      break;
    case List::Large:
      std::erase(large_, id);
      break;
    case List::Fresh:
      fresh_[item.slot] = fresh_.back();
      items_[size_t(fresh_.back())].slot = item.slot;
      fresh_.pop_back();
      break;
    case List::Packed:
      --packedLive_;
      ++packedStale_;  // its entries stay behind until the next pack, and are skipped
      rangeCount_ = 0;
      break;
    case List::Loose:
      DropLoose(id);
      break;
  }
  item.list = List::None;
}

void BroadPhaseGrid::AddLoose(int id, const CellRange& cells) {
  Item& item = items_[size_t(id)];
  item.list = List::Loose;
  item.slot = uint32_t(loose_.size());
  loose_.push_back(id);
  looseRanges_.push_back(cells);
  looseWindows_.push_back(WindowOf(cells));
  const glm::ivec3& lo = cells.lo;
  const glm::ivec3& hi = cells.hi;
  for (int z = lo.z; z <= hi.z; ++z)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) looseCells_[Key(x, y, z)].push_back(id);
}

void BroadPhaseGrid::DropLoose(int id) {
  Item& item = items_[size_t(id)];
  const CellRange cells = looseRanges_[item.slot];
  loose_[item.slot] = loose_.back();
  looseRanges_[item.slot] = looseRanges_.back();
  looseWindows_[item.slot] = looseWindows_.back();
  items_[size_t(loose_.back())].slot = item.slot;
  loose_.pop_back();
  looseRanges_.pop_back();
  looseWindows_.pop_back();
  const glm::ivec3& lo = cells.lo;
  const glm::ivec3& hi = cells.hi;
  for (int z = lo.z; z <= hi.z; ++z)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) {
        auto it = looseCells_.find(Key(x, y, z));
        if (it == looseCells_.end()) continue;
        auto& list = it->second;
        auto at = std::find(list.begin(), list.end(), id);
        if (at != list.end()) {
          *at = list.back();
          list.pop_back();
        }
        if (list.empty()) looseCells_.erase(it);
      }
}

void BroadPhaseGrid::SettleNow() {
  if (packedStale_ > packedLive_ + kMinPack ||
      fresh_.size() >= std::max(kMinPack, packedLive_ / 4)) {
    Pack();
    return;
  }
  for (int id : fresh_) {
    const Item& item = items_[size_t(id)];
    AddLoose(id, CellsOf(item.bounds));
  }
  fresh_.clear();
}

void BroadPhaseGrid::Pack() {
  // Everything small goes in: the new items, the packed ones and the loose ones.
  rangeCount_ = 0;
  for (int id : loose_) items_[size_t(id)].list = List::Fresh;
  loose_.clear();
  looseRanges_.clear();
  looseWindows_.clear();
  looseCells_.clear();
  // Its room is given back: after a level's bulk join it would hold one place per collider.
  std::vector<int>().swap(fresh_);
  std::vector<int>().swap(packedIds_);
  auto packs = [](const Item& item) {
    return item.live && !item.outside && (item.list == List::Fresh || item.list == List::Packed);
  };
  auto forCells = [&](const Item& item, auto&& f) {
    const CellRange range = CellsOf(item.bounds);
    const glm::ivec3 lo = range.lo;
    const glm::ivec3 hi = range.hi;
    for (int z = lo.z; z <= hi.z; ++z)
      for (int y = lo.y; y <= hi.y; ++y)
        for (int x = lo.x; x <= hi.x; ++x) f(Key(x, y, z));
  };

  // Count the ids of every cell in the table itself (grown as cells appear), then give
  // each cell its stretch of one array and fill them in id order.
  table_ = std::vector<Cell>(16);
  size_t cells = 0;
  size_t entries = 0;
  size_t items = 0;
  for (Item& item : items_) {
    if (!packs(item)) continue;
    item.list = List::Packed;
    ++items;
    forCells(item, [&](uint64_t key) {
      ++entries;
      Cell& cell = FindOrAdd(key, cells);
      ++cell.count;
    });
  }
  uint32_t first = 0;
  for (Cell& cell : table_) {
    cell.first = first;
    first += cell.count;
    cell.count = 0;
  }
  packedIds_ = std::vector<int>(entries);
  for (size_t id = 0; id < items_.size(); ++id) {
    if (items_[id].list != List::Packed) continue;
    forCells(items_[id], [&](uint64_t key) {
      Cell& cell = FindOrAdd(key, cells);
      packedIds_[cell.first + cell.count++] = int(id);
    });
  }
  packedLive_ = items;
  packedStale_ = 0;
}

BroadPhaseGrid::Cell& BroadPhaseGrid::FindOrAdd(uint64_t key, size_t& cells) {
  size_t mask = table_.size() - 1;
  for (size_t slot = Slot(key, mask);; slot = (slot + 1) & mask) {
    Cell& cell = table_[slot];
    if (cell.key == key) return cell;
    if (cell.key != kNoKey) continue;
    // Filled up to seven eighths: a level's cells are found mostly at a pack, and a table
    // that doubles at three quarters holds twice the room a long track needs.
    if ((cells + 1) * 8 <= table_.size() * 7) {
      cell.key = key;
      ++cells;
      return cell;
    }
    // Full: twice the size, every cell placed again.
    std::vector<Cell> old(table_.size() * 2);
    old.swap(table_);
    mask = table_.size() - 1;
    for (const Cell& c : old) {
      if (c.key == kNoKey) continue;
      size_t to = Slot(c.key, mask);
      while (table_[to].key != kNoKey) to = (to + 1) & mask;
      table_[to] = c;
    }
    return FindOrAdd(key, cells);
  }
}

const BroadPhaseGrid::Cell* BroadPhaseGrid::PackedCell(uint64_t key) const {
  if (table_.empty()) return nullptr;
  const size_t mask = table_.size() - 1;
  for (size_t slot = Slot(key, mask);; slot = (slot + 1) & mask) {
    const Cell& cell = table_[slot];
    if (cell.key == key) return &cell;
    if (cell.key == kNoKey) return nullptr;
  }
}

void BroadPhaseGrid::NextStamp() {
  if (++stamp_ == 0) {  // wrapped: forget every old mark
    for (auto& item : items_) item.stamp = 0;
    stamp_ = 1;
  }
}

bool BroadPhaseGrid::Mark(int id) {
  Item& item = items_[size_t(id)];
  if (item.stamp == stamp_) return false;
  item.stamp = stamp_;
  return true;
}

const BroadPhaseGrid::RangeItems& BroadPhaseGrid::PackedIn(const CellRange& cells) {
  RangeItems* slot = nullptr;
  if (rangeCount_ < ranges_.size()) {
    slot = &ranges_[rangeCount_++];
  } else {
    slot = &ranges_[0];
    for (RangeItems& r : ranges_)
      if (r.used < slot->used) slot = &r;
  }
  slot->cells = cells;
  slot->used = ++rangeClock_;
  slot->ids.clear();
  slot->boxes.clear();
  // In the order a scan of the cells meets them, each once.
  NextStamp();
  for (int z = cells.lo.z; z <= cells.hi.z; ++z)
    for (int y = cells.lo.y; y <= cells.hi.y; ++y)
      for (int x = cells.lo.x; x <= cells.hi.x; ++x)
        ForCell(Key(x, y, z), false, [&](int id) {
          if (!Mark(id)) return;
          slot->ids.push_back(id);
          slot->boxes.push_back(items_[size_t(id)].bounds);
        });
  return *slot;
}

void BroadPhaseGrid::Query(const Bounds& bounds, std::vector<int>& out) {
  Settle();
  const Bounds box = bounds;  // a copy: what is added to `out` cannot change it
  const CellRange cells = CellsOf(box);
  const bool scan = ScansAll(cells);
  if (scan || loose_.size() > kFewLoose) {
    NextStamp();
    for (int id : large_)
      if (Touch(items_[size_t(id)].bounds, box) && Mark(id)) out.push_back(id);
  }
  if (scan) {
    for (size_t id = 0; id < items_.size(); ++id) {
      const Item& item = items_[id];
      if (item.live && !item.outside && item.list != List::Large && Touch(item.bounds, box))
        out.push_back(int(id));
    }
    return;
  }
  if (loose_.size() > kFewLoose) {
    for (int z = cells.lo.z; z <= cells.hi.z; ++z)
      for (int y = cells.lo.y; y <= cells.hi.y; ++y)
        for (int x = cells.lo.x; x <= cells.hi.x; ++x)
          ForCell(Key(x, y, z), true, [&](int id) {
            if (Touch(items_[size_t(id)].bounds, box) && Mark(id)) out.push_back(id);
          });
    return;
  }
  // Few loose items: the large ones and the loose ones are each on one list once, and the
  // packed ones of the cells, which no other list holds, come each once: no marks needed.
  const Item* items = items_.data();
  for (int id : large_)
    if (Touch(items[size_t(id)].bounds, box)) out.push_back(id);
  for (int id : loose_)
    if (Touch(items[size_t(id)].bounds, box)) out.push_back(id);
  const RangeItems& packed = RangeOf(cells);
  const size_t n = packed.ids.size();
  for (size_t k = 0; k < n; ++k)
    if (Touch(packed.boxes[k], box)) out.push_back(packed.ids[k]);
}

}  // namespace engine
