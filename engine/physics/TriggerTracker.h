#pragma once
// Which trigger volumes overlap which colliders, kept from one physics step to the next.
//
// Only colliders that moved (or joined, or changed) since the last step are looked at, so
// a level full of resting colliders costs nothing per step. A pair is reported only when
// one side is a mover (a character controller, or a collider that has moved); two resting
// colliders never report to each other. A collider that leaves physics ends its pairs
// without reports.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;
class Component;
struct Shape;
class PhysicsWorld;

class TriggerTracker {
 public:
  struct Event {
    bool enter = true;
    /// The trigger's collider (delivered first), then the other one.
    std::weak_ptr<Component> first;
    std::weak_ptr<Component> second;
  };

  /// The collider's overlaps are looked at in the next step.
  void Queue(int id);
  /// The collider left physics: its pairs end silently.
  void Forget(int id);
  /// Compares the queued colliders' overlaps with the last step; appends what changed.
  void Step(PhysicsWorld& world, std::vector<Event>& events);

 private:
  /// `shared`: the broad phase's answer for a box around this and other colliders of the
  /// same body, or null to ask it.
  void Look(PhysicsWorld& world, int id, std::vector<Event>& events,
            const std::vector<int>* shared);
  /// Queries once for the run of queued movers of one body starting at queue[at]; the
  /// index past that run (at itself when the run has only one).
  size_t ShareQuery(PhysicsWorld& world, const std::vector<int>& queue, size_t at);
  /// Touched somewhere along the travel since the last step (not only where it ended).
  bool TouchedOnTheWay(Collider& x, const Shape& xShape, Collider& y, const Shape& yShape) const;
  void Grow(int id);
  /// Ends the pair on `id`'s side only.
  void Drop(int id, int other);

  std::vector<int> queue_;
  std::vector<int> stepping_;  ///< the queue being looked at by Step
  std::vector<uint8_t> queued_;
  /// The step in which each id was last looked at. Narrow (one per collider of a level);
  /// when the step count wraps, every mark is cleared.
  std::vector<uint32_t> lookedAt_;
  /// Only colliders overlapping something have an entry: most of a level rests alone.
  std::unordered_map<int, std::vector<int>> partners_;
  std::vector<int> candidates_;
  std::vector<int> shared_;
  std::vector<int> touching_;
  std::vector<int> passed_;
  uint32_t step_ = 0;
};

}  // namespace engine
