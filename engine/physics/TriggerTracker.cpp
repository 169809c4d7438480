#include "engine/physics/TriggerTracker.h"

#include <algorithm>
#include <cmath>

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

void TriggerTracker::Grow(int id) {
  if (size_t(id) < queued_.size()) return;
  const size_t n = size_t(id) + 1;
  queued_.resize(n, 0);
  lookedAt_.resize(n, 0);
}

void TriggerTracker::Drop(int id, int other) {
  auto it = partners_.find(id);
  if (it == partners_.end()) return;
  std::erase(it->second, other);
  if (it->second.empty()) partners_.erase(it);
}

void TriggerTracker::Queue(int id) {
  Grow(id);
  if (queued_[id]) return;
  queued_[id] = 1;
  queue_.push_back(id);
}

void TriggerTracker::Forget(int id) {
  if (size_t(id) >= queued_.size()) return;
  queued_[id] = 0;
  auto it = partners_.find(id);
  if (it == partners_.end()) return;
  for (int other : it->second) Drop(other, id);
  partners_.erase(it);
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
  size_t sharedUntil = 0;
  for (size_t i = 0; i < queue.size(); ++i) {
    const int id = queue[i];
    if (!queued_[id] || !world.slots_[id]) continue;
    if (i >= sharedUntil) sharedUntil = ShareQuery(world, queue, i);
    queued_[id] = 0;
    Look(world, id, events, i < sharedUntil ? &shared_ : nullptr);
  }
  for (int id : queue)
    if (lookedAt_[id] == step_ && world.slots_[id]) world.slots_[id]->OnStepped();
  queue.clear();
}

size_t TriggerTracker::ShareQuery(PhysicsWorld& world, const std::vector<int>& queue, size_t at) {
  auto movingPart = [&](int id, const Object* of) -> Collider* {
    Collider* c = world.slots_[id];
    if (!c || !queued_[id] || !(c->hasMoved_ || c->isCharacter())) return nullptr;
    return !of || &c->object() == of ? c : nullptr;
  };
  const Collider* first = movingPart(queue[at], nullptr);
  if (!first) return at;
  Bounds box = SweptBox(world.grid_.BoundsOf(queue[at]), first->travelSinceStep());
  size_t end = at + 1;
  for (; end < queue.size(); ++end) {
    const Collider* c = movingPart(queue[end], &first->object());
    if (!c) break;
    const Bounds more = SweptBox(world.grid_.BoundsOf(queue[end]), c->travelSinceStep());
    box.min = glm::min(box.min, more.min);
    box.max = glm::max(box.max, more.max);
  }
  if (end == at + 1) return at;
  shared_.clear();
  world.grid_.Query(box, shared_);
  return end;
}

void TriggerTracker::Look(PhysicsWorld& world, int id, std::vector<Event>& events,
                          const std::vector<int>* shared) {
  Collider& self = *world.slots_[id];
  lookedAt_[id] = step_;
  const bool selfMoves = self.hasMoved_ || self.isCharacter();
  const Bounds box = SweptBox(world.grid_.BoundsOf(id), self.travelSinceStep());

  candidates_.clear();
  if (shared && selfMoves) {
    for (int other : *shared)
      if (BroadPhaseGrid::Touch(box, world.grid_.BoundsOf(other))) candidates_.push_back(other);
  } else if (selfMoves || world.movers_.size() > kFewMovers) {
    world.grid_.Query(box, candidates_);
  } else {
    for (int other : world.movers_) {
      const Collider& c = *world.slots_[other];
      if (BroadPhaseGrid::Touch(box, SweptBox(world.grid_.BoundsOf(other), c.travelSinceStep())))
        candidates_.push_back(other);
    }
  }

  touching_.clear();
  passed_.clear();
  std::optional<Shape> selfShape;  // made once a candidate needs it
  auto found = partners_.find(id);
  std::vector<int>* mine = found == partners_.end() ? nullptr : &found->second;
  auto isMine = [&](int other) {
    return mine && std::find(mine->begin(), mine->end(), other) != mine->end();
  };
  for (int other : candidates_) {
    Collider* c = world.slots_[other];
    if (other == id || !c || lookedAt_[other] == step_) continue;  // that side decided
    if (!self.isTrigger && !c->isTrigger) continue;
    if (!selfMoves && !c->hasMoved_ && !c->isCharacter()) continue;
    if (SameBody(self.object(), c->object())) continue;
    if (!selfShape) selfShape = self.ComputeShape();
    const Shape shape = c->ComputeShape();
    if (ShapeGeometry::Overlap(*selfShape, shape))
      touching_.push_back(other);
    else if (!isMine(other) && TouchedOnTheWay(self, *selfShape, *c, shape))
      passed_.push_back(other);  // entered and left within the travel
  }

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
  for (const auto* list : {&touching_, &passed_})
    for (int other : *list) {
      if (isMine(other)) continue;
      if (!mine) mine = &partners_[id];  // entries keep their place as the map grows
      mine->push_back(other);
      partners_[other].push_back(id);
      makeEvent(true, *world.slots_[other]);
    }
  if (mine && mine->empty()) partners_.erase(id);
  // Volumes passed right through were entered; look again next step to report leaving them.
  if (!passed_.empty()) Queue(id);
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
