#include "engine/physics/BroadPhaseGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cells per item beyond which it is cheaper to look at the item on every query.
constexpr int64_t kLargeCells = 64;
// A query covering more cells than this looks at every item instead.
constexpr int64_t kScanCells = 4096;
constexpr int kCellLimit = (1 << 20) - 1;

bool Touch(const Bounds& x, const Bounds& y) {
  return x.min.x <= y.max.x && x.max.x >= y.min.x && x.min.y <= y.max.y && x.max.y >= y.min.y &&
         x.min.z <= y.max.z && x.max.z >= y.min.z;
}

// Saturates well below overflow: callers only compare against small limits.
int64_t CellCount(const glm::ivec3& lo, const glm::ivec3& hi) {
  int64_t count = 1;
  for (int i = 0; i < 3; ++i)
    count = std::min<int64_t>(count * int64_t(hi[i] - lo[i] + 1), 1 << 30);
  return count;
}

}  // namespace

BroadPhaseGrid::BroadPhaseGrid(float cellSize) : cellSize_(cellSize), inverse_(1.0f / cellSize) {}

uint64_t BroadPhaseGrid::Key(int x, int y, int z) {
  auto part = [](int v) { return uint64_t(uint32_t(v + (1 << 20)) & 0x1FFFFFu); };
  return part(x) | (part(y) << 21) | (part(z) << 42);
}

glm::ivec3 BroadPhaseGrid::CellOf(const glm::vec3& p) const {
  glm::ivec3 c;
  for (int i = 0; i < 3; ++i) {
    const float f = std::floor(p[i] * inverse_);
    // Written so that NaN clamps too: converting it to an integer is undefined.
    c[i] = !(f >= -kCellLimit) ? -kCellLimit : !(f <= kCellLimit) ? kCellLimit : int(f);
  }
  return c;
}

bool BroadPhaseGrid::Contains(int id) const {
  return id >= 0 && size_t(id) < items_.size() && items_[id].live;
}

bool BroadPhaseGrid::Usable(const Bounds& bounds) const {
  const float reach = float(kCellLimit) * cellSize_;
  for (int i = 0; i < 3; ++i)
    if (!(std::abs(bounds.min[i]) <= reach) || !(std::abs(bounds.max[i]) <= reach)) return false;
  return true;
}

bool BroadPhaseGrid::Insert(int id, const Bounds& bounds) {
  if (id < 0) return false;
  if (size_t(id) >= items_.size()) items_.resize(size_t(id) + 1);
  const bool wasOutside = items_[id].live && items_[id].outside;
  if (items_[id].live)
    Unplace(id);
  else
    ++count_;
  items_[id].live = true;
  items_[id].bounds = bounds;
  items_[id].outside = !Usable(bounds);
  if (items_[id].outside) return !wasOutside;
  Place(id);
  return false;
}

bool BroadPhaseGrid::Update(int id, const Bounds& bounds) {
  if (!Contains(id) || items_[id].outside || !Usable(bounds)) return Insert(id, bounds);
  Item& item = items_[id];
  if (!item.large && CellOf(bounds.min) == CellOf(item.bounds.min) &&
      CellOf(bounds.max) == CellOf(item.bounds.max)) {
    item.bounds = bounds;  // same cells: nothing to move
    return false;
  }
  Unplace(id);
  item.bounds = bounds;
  Place(id);
  return false;
}

void BroadPhaseGrid::Remove(int id) {
  if (!Contains(id)) return;
  Unplace(id);
  items_[id].live = false;
  --count_;
}

void BroadPhaseGrid::Place(int id) {
  Item& item = items_[id];
  const glm::ivec3 lo = CellOf(item.bounds.min);
  const glm::ivec3 hi = CellOf(item.bounds.max);
  if (hasExtent_) {
    extent_.min = glm::min(extent_.min, item.bounds.min);
    extent_.max = glm::max(extent_.max, item.bounds.max);
  } else {
    extent_ = item.bounds;
    hasExtent_ = true;
  }
  item.large = CellCount(lo, hi) > kLargeCells;
  if (item.large) {
    large_.push_back(id);
    return;
  }
  for (int z = lo.z; z <= hi.z; ++z)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) cells_[Key(x, y, z)].push_back(id);
}

void BroadPhaseGrid::Unplace(int id) {
  Item& item = items_[id];
  if (item.outside) return;
  if (item.large) {
    std::erase(large_, id);
    return;
  }
  const glm::ivec3 lo = CellOf(item.bounds.min);
  const glm::ivec3 hi = CellOf(item.bounds.max);
  for (int z = lo.z; z <= hi.z; ++z)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) {
        auto it = cells_.find(Key(x, y, z));
        if (it == cells_.end()) continue;
        auto& list = it->second;
        auto at = std::find(list.begin(), list.end(), id);
        if (at != list.end()) {
          *at = list.back();
          list.pop_back();
        }
        if (list.empty()) cells_.erase(it);
      }
}

uint32_t BroadPhaseGrid::NextStamp() {
  if (++stamp_ == 0) {  // wrapped: forget every old mark
    for (auto& item : items_) item.stamp = 0;
    stamp_ = 1;
  }
  return stamp_;
}

bool BroadPhaseGrid::Mark(int id) {
  Item& item = items_[id];
  if (item.stamp == stamp_) return false;
  item.stamp = stamp_;
  return true;
}

void BroadPhaseGrid::Query(const Bounds& bounds, std::vector<int>& out) {
  NextStamp();
  for (int id : large_)
    if (Touch(items_[id].bounds, bounds) && Mark(id)) out.push_back(id);
  const glm::ivec3 lo = CellOf(bounds.min);
  const glm::ivec3 hi = CellOf(bounds.max);
  if (CellCount(lo, hi) > kScanCells) {
    for (size_t id = 0; id < items_.size(); ++id)
      if (items_[id].live && !items_[id].large && !items_[id].outside &&
          Touch(items_[id].bounds, bounds))
        out.push_back(int(id));
    return;
  }
  for (int z = lo.z; z <= hi.z; ++z)
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) {
        auto it = cells_.find(Key(x, y, z));
        if (it == cells_.end()) continue;
        for (int id : it->second)
          if (Touch(items_[id].bounds, bounds) && Mark(id)) out.push_back(id);
      }
}

}  // namespace engine
