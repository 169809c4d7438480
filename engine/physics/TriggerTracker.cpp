#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Shape.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {
namespace {

// Below this many movers a resting collider that joins checks them one by one.
constexpr size_t kFewMovers = 64;

/// The box a collider covered along its travel since the last step.
Bounds SweptBox(const Bounds& now, const glm::vec3& travel) {
  Bounds box = now;
  box.min = glm::min(box.min, box.min - travel);
  box.max = glm::max(box.max, box.max - travel);
  return box;
}

/// Parts of one object tree move together and never report to each other.
bool SameBody(const Object& x, const Object& y) {
  for (const Object* o = &x; o; o = o->parent())
    if (o == &y) return true;
  for (const Object* o = &y; o; o = o->parent())
    if (o == &x) return true;
  return false;
}

}  // namespace

// Inline: each mover's box is asked for once or twice a step.
inline Bounds TriggerTracker::SweptBoxOf(const PhysicsWorld& world, int id) {
  return SweptBox(world.grid_.BoundsOf(id), world.slots_[id]->travelSinceStep());
}

void TriggerTracker::Grow(int id) {
  if (size_t(id) < state_.size()) return;
  // A few thousand places at a time: a level's colliders join one by one, with rising ids.
  constexpr size_t kStep = 1024;
  const size_t n = (size_t(id) / kStep + 1) * kStep;
  state_.resize(n, 0);
  lookedAt_.resize(n, 0);
}

std::vector<int>& TriggerTracker::PairsOf(int id) {
  state_[id] |= kPaired;
  return partners_[id];
}

void TriggerTracker::Drop(int id, int other) {
  if (!(state_[id] & kPaired)) return;
  auto it = partners_.find(id);
  std::erase(it->second, other);
  if (!it->second.empty()) return;
  partners_.erase(it);
  state_[id] &= ~kPaired;
}

void TriggerTracker::Forget(int id) {
  if (size_t(id) >= state_.size()) return;
  state_[id] &= ~kQueued;
  if (!(state_[id] & kPaired)) return;
  auto it = partners_.find(id);
  for (int other : it->second) Drop(other, id);
  partners_.erase(it);
  state_[id] &= ~kPaired;
}

void TriggerTracker::Step(PhysicsWorld& world, std::vector<Event>& events) {
  if (++step_ == 0) {
    std::fill(lookedAt_.begin(), lookedAt_.end(), 0u);
    step_ = 1;
  }
  // Looks may queue colliders again for the next step; the two lists trade places so that
  // neither gives up its room (a mover is queued every frame).
  std::vector<int>& queue = stepping_;
  queue.swap(queue_);
  size_t runStart = 0;
  size_t runEnd = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    const int id = queue[i];
    if (!(state_[id] & kQueued) || !world.slots_[id]) continue;
    if (i >= runEnd) {
      runStart = i;
      runEnd = ShareQuery(world, queue, i);
    }
    state_[id] &= ~kQueued;
    if (i < runEnd && runAlone_)
      LookAlone(world, id, events);
    else if (i < runEnd)
      Look(world, id, runBoxes_[i - runStart], runShared_, events);
    else
      Look(world, id, SweptBoxOf(world, id), nullptr, events);
  }
  for (int id : queue)
    if (lookedAt_[id] == step_ && world.slots_[id]) world.slots_[id]->OnStepped();
  queue.clear();
}

size_t TriggerTracker::ShareQuery(PhysicsWorld& world, const std::vector<int>& queue, size_t at) {
  auto movingPart = [&](int id, const Object* of) -> Collider* {
    Collider* c = world.slots_[id];
    if (!c || !(state_[id] & kQueued) || !(c->hasMoved_ || c->isCharacter())) return nullptr;
    return !of || &c->object() == of ? c : nullptr;
  };
  const Collider* first = movingPart(queue[at], nullptr);
  if (!first) return at;
  size_t end = at + 1;
  while (end < queue.size() && movingPart(queue[end], &first->object())) ++end;
  if (end == at + 1) return at;
  runBoxes_.clear();
  Bounds box;
  for (size_t k = at; k < end; ++k) {
    const Bounds swept = SweptBoxOf(world, queue[k]);
    runBoxes_.push_back(swept);
    if (k == at) {
      box = swept;
    } else {
      box.min = glm::min(box.min, swept.min);
      box.max = glm::max(box.max, swept.max);
    }
  }
  switch (ByLastQuery(world, queue, at, end, box)) {
    case Last::Alone:
      runAlone_ = true;
      return end;
    case Last::Near:
      runAlone_ = false;
      runShared_ = &world.scratch_;
      return end;
    case Last::Unknown:
      break;
  }
  runShared_ = &shared_;
  shared_.clear();
  world.grid_.Query(box, shared_);
  // Only the run's own colliders near: parts of one body never report to each other.
  runAlone_ = shared_.size() <= end - at;
  for (size_t k = 0; runAlone_ && k < shared_.size(); ++k)
    runAlone_ = std::find(queue.begin() + ptrdiff_t(at), queue.begin() + ptrdiff_t(end),
                          shared_[k]) != queue.begin() + ptrdiff_t(end);
  return end;
}

TriggerTracker::Last TriggerTracker::ByLastQuery(const PhysicsWorld& world,
                                                 const std::vector<int>& queue, size_t at,
                                                 size_t end, const Bounds& box) const {
  // Items that have not changed since the world's last query and touch `box` within its box
  // are among its answer; those that changed must be the run's own (which never report to
  // each other).
  const auto& last = world.lastQuery_;
  const Bounds& near = last.box;
  if (!last.valid ||
      !(box.min.x >= near.min.x && box.min.y >= near.min.y && box.min.z >= near.min.z &&
        box.max.x <= near.max.x && box.max.y <= near.max.y && box.max.z <= near.max.z))
    return Last::Unknown;
  const int* run = queue.data() + at;
  const size_t n = end - at;
  auto inRun = [&](int id) {
    for (size_t k = 0; k < n; ++k)  // a run is two or three: a plain loop
      if (run[k] == id) return true;
    return false;
  };
  if (!world.grid_.ChangedOnly(last.changes, inRun)) return Last::Unknown;
  // Touch in lanes: the low corner against the box's high one, the high against its low (NaN
  // fails a compare, as in Touch).
  using Lanes = float __attribute__((vector_size(16)));
  using IntLanes = int32_t __attribute__((vector_size(16)));
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Lanes high{box.max.x, box.max.y, box.max.z, inf};
  const Lanes low{-inf, box.min.x, box.min.y, box.min.z};
  static_assert(sizeof(Bounds) == 6 * sizeof(float));
  for (int id : world.scratch_) {
    const Bounds& b = world.grid_.BoundsOf(id);
    Lanes lo;  // min.x, min.y, min.z, max.x
    Lanes hi;  // min.z, max.x, max.y, max.z
    std::memcpy(&lo, &b, sizeof lo);
    std::memcpy(&hi, reinterpret_cast<const char*>(&b) + 2 * sizeof(float), sizeof hi);
    const IntLanes in = (lo <= high) & (hi >= low);
    uint64_t halves[2];  // every lane true: both halves all ones
    std::memcpy(halves, &in, sizeof halves);
    if ((halves[0] & halves[1]) == ~uint64_t(0) && !inRun(id)) return Last::Near;
  }
  return Last::Alone;
}

void TriggerTracker::LookAlone(PhysicsWorld& world, int id, std::vector<Event>& events) {
  lookedAt_[id] = step_;
  if (!(state_[id] & kPaired)) return;
  // What Look finds with no candidate: every pair of `id` ends.
  touching_.clear();
  passed_.clear();
  Report(world, id, &partners_.find(id)->second, events);
}

void TriggerTracker::Look(PhysicsWorld& world, int id, const Bounds& box,
                          const std::vector<int>* shared, std::vector<Event>& events) {
  const Collider& self = *world.slots_[id];
  lookedAt_[id] = step_;
  const bool selfMoves = self.hasMoved_ || self.isCharacter();
  const bool useShared = shared && selfMoves;
  if (!useShared) Gather(world, box, selfMoves);
  std::vector<int>* mine = state_[id] & kPaired ? &partners_.find(id)->second : nullptr;
  Sort(world, id, selfMoves, mine, useShared ? *shared : candidates_, useShared ? &box : nullptr);
  if (mine || !touching_.empty() || !passed_.empty()) Report(world, id, mine, events);
  // Volumes passed right through were entered; look again next step to report leaving them.
  if (!passed_.empty()) Queue(id);
}

void TriggerTracker::Gather(PhysicsWorld& world, const Bounds& box, bool selfMoves) {
  candidates_.clear();
  if (selfMoves || world.movers_.size() > kFewMovers) {
    world.grid_.Query(box, candidates_);
  } else {
    for (int other : world.movers_)
      if (BroadPhaseGrid::Touch(box, SweptBoxOf(world, other))) candidates_.push_back(other);
  }
}

void TriggerTracker::Sort(PhysicsWorld& world, int id, bool selfMoves, const std::vector<int>* mine,
                          const std::vector<int>& candidates, const Bounds* within) {
  touching_.clear();
  passed_.clear();
  Collider& self = *world.slots_[id];
  bool haveSelfShape = false;  // made once a candidate needs it, into a member: no shape is
                               // built for the many looks that need none
  Shape& selfShape = selfShape_;
  for (int other : candidates) {
    Collider* c = world.slots_[other];
    if (other == id || !c || lookedAt_[other] == step_) continue;  // that side decided
    if (within && !BroadPhaseGrid::Touch(*within, world.grid_.BoundsOf(other))) continue;
    if (!self.isTrigger && !c->isTrigger) continue;
    if (!selfMoves && !c->hasMoved_ && !c->isCharacter()) continue;
    if (SameBody(self.object(), c->object())) continue;
    if (!haveSelfShape) {
      selfShape = self.ComputeShape();
      haveSelfShape = true;
    }
    const Shape shape = c->ComputeShape();
    if (ShapeGeometry::Overlap(selfShape, shape)) {
      touching_.push_back(other);
    } else if (!(mine && std::find(mine->begin(), mine->end(), other) != mine->end()) &&
               TouchedOnTheWay(self, selfShape, *c, shape)) {
      passed_.push_back(other);  // entered and left within the travel
    }
  }
}

void TriggerTracker::Report(PhysicsWorld& world, int id, std::vector<int>* mine,
                            std::vector<Event>& events) {
  Collider& self = *world.slots_[id];
  auto isMine = [&](int other) {
    return mine && std::find(mine->begin(), mine->end(), other) != mine->end();
  };
  auto makeEvent = [&](bool enter, Collider& other) {
    Event e;
    e.enter = enter;
    Collider& trigger = other.isTrigger ? other : self;
    Collider& mover = &trigger == &self ? other : self;
    e.first = trigger.weak_from_this();
    e.second = mover.weak_from_this();
    events.push_back(std::move(e));
  };
  for (size_t k = 0; mine && k < mine->size();) {
    const int other = (*mine)[k];
    if (lookedAt_[other] == step_ ||
        std::find(touching_.begin(), touching_.end(), other) != touching_.end()) {
      ++k;
      continue;
    }
    Drop(other, id);  // another entry: `mine` stays where it is
    (*mine)[k] = mine->back();
    mine->pop_back();
    makeEvent(false, *world.slots_[other]);
  }
  auto enter = [&](int other) {
    if (isMine(other)) return;
    if (!mine) mine = &PairsOf(id);  // entries keep their place as the map grows
    mine->push_back(other);
    PairsOf(other).push_back(id);
    makeEvent(true, *world.slots_[other]);
  };
  for (int other : touching_) enter(other);
  for (int other : passed_) enter(other);
  if (mine && mine->empty()) {
    partners_.erase(id);
    state_[id] &= ~kPaired;
  }
}

bool TriggerTracker::TouchedOnTheWay(Collider& x, const Shape& xShape, Collider& y,
                                     const Shape& yShape) const {
  const glm::vec3 dx = x.travelSinceStep();
  const glm::vec3 dy = y.travelSinceStep();
  if (dx == dy) return false;
  // Sweep whichever side travelled (a character controller: a capsule) relative to the other.
  const bool xSweeps = dx != glm::vec3(0.0f) && xShape.kind == Shape::Kind::Capsule;
  const glm::vec3 d = xSweeps ? dx - dy : dy - dx;
  const Shape& s = xSweeps ? xShape : yShape;
  const Shape& otherShape = xSweeps ? yShape : xShape;
  if (s.kind != Shape::Kind::Capsule) return false;

  // The gap along the path is convex in the path parameter and changes no faster than
  // the path's length: search its minimum, stopping as soon as the bound clears zero.
  const float length = glm::length(d);
  auto at = [&](float t) {
    const glm::vec3 back = d * (t - 1.0f);
    return ShapeGeometry::CapsuleSeparation(s.a + back, s.b + back, s.radius, otherShape, false);
  };
  auto gap = [&](float t) { return at(t).distance; };
  float lo = 0.0f;
  float hi = 1.0f;
  const Separation start = at(0.0f);
  const Separation end = at(1.0f);
  const float g0 = start.distance;
  const float g1 = end.distance;
  if (g0 <= 0.0f || g1 <= 0.0f) return true;
  if (std::min(g0, g1) - length * 0.5f > 0.0f) return false;
  // Convexity also puts the gap above its tangents at both ends (the slope is the path along
  // the separating direction). A trigger sliding along the floor a hair above it, as a
  // runner's does, is settled by these two evaluations instead of a search.
  const float slope0 = glm::dot(d, start.normal);
  const float slope1 = glm::dot(d, end.normal);
  if (slope0 >= 0.0f || slope1 <= 0.0f) return false;  // lowest at an end, and both clear
  const float cross = std::clamp((g1 - slope1 - g0) / (slope0 - slope1), 0.0f, 1.0f);
  if (std::max(g0 + slope0 * cross, g1 + slope1 * (cross - 1.0f)) > 0.0f) return false;
  for (int i = 0; i < 40; ++i) {
    const float m1 = lo + (hi - lo) * 0.382f;
    const float m2 = lo + (hi - lo) * 0.618f;
    const float a = gap(m1);
    const float b = gap(m2);
    if (a <= 0.0f || b <= 0.0f) return true;
    if (a < b)
      hi = m2;
    else
      lo = m1;
    if (std::min(a, b) - length * (hi - lo) > 0.0f) return false;
  }
  return false;
}

}  // namespace engine
