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
#include <unordered_map>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/physics/Shape.h"

namespace engine {

class Collider;
class Component;
class PhysicsWorld;

class TriggerTracker {
 public:
  struct Event {
    bool enter = true;
    /// The trigger's collider (delivered first), then the other one.
    std::weak_ptr<Component> first;
    std::weak_ptr<Component> second;
  };

  /// The collider's overlaps are looked at in the next step. Inline: every move of a collider
  /// queues it.
  void Queue(int id) {
    if (size_t(id) >= state_.size()) Grow(id);
    if (state_[size_t(id)] & kQueued) return;
    state_[size_t(id)] |= kQueued;
    queue_.push_back(id);
  }
  /// The collider left physics: its pairs end silently.
  void Forget(int id);
  /// Compares the queued colliders' overlaps with the last step; appends what changed.
  void Step(PhysicsWorld& world, std::vector<Event>& events);

 private:
  /// Looks at the overlaps of `id`, which covered `box` since the last step. `shared`: the
  /// broad phase's answer for a box around this and other colliders of the same body, or null
  /// to ask it.
  void Look(PhysicsWorld& world, int id, const Bounds& box, const std::vector<int>* shared,
            std::vector<Event>& events);
  /// Look for a collider of a run whose shared answer holds only the run's own colliders.
  void LookAlone(PhysicsWorld& world, int id, std::vector<Event>& events);
  /// What a collider that covered `box` may touch, into candidates_ (a mover's candidates
  /// are the shared answer where there is one, and need no copy).
  void Gather(PhysicsWorld& world, const Bounds& box, bool selfMoves);
  /// Sorts the candidates whose boxes touch `within` (all when null) into touching_ and passed_.
  void Sort(PhysicsWorld& world, int id, bool selfMoves, const std::vector<int>* mine,
            const std::vector<int>& candidates, const Bounds* within);
  /// Ends the pairs of `id` no longer touching and begins the new ones.
  void Report(PhysicsWorld& world, int id, std::vector<int>* mine, std::vector<Event>& events);
  /// Queries once for the run of queued movers of one body starting at queue[at], keeping
  /// each one's swept box in runBoxes_; the index past that run (at itself when the run has
  /// only one).
  size_t ShareQuery(PhysicsWorld& world, const std::vector<int>& queue, size_t at);
  /// What the world's last query tells of `box`, around the run queue[at, end).
  enum class Last {
    Unknown,  ///< nothing: the box reaches outside it, or other items changed since
    Alone,    ///< nothing but the run's own colliders touches the box
    Near,     ///< others touch it, and its answer holds every one of them
  };
  Last ByLastQuery(const PhysicsWorld& world, const std::vector<int>& queue, size_t at, size_t end,
                   const Bounds& box) const;
  /// The box the collider covered along its travel since the last step.
  static Bounds SweptBoxOf(const PhysicsWorld& world, int id);
  /// Touched somewhere along the travel since the last step (not only where it ended).
  bool TouchedOnTheWay(Collider& x, const Shape& xShape, Collider& y, const Shape& yShape) const;
  void Grow(int id);
  /// The partners of `id`, made if it had none.
  std::vector<int>& PairsOf(int id);
  /// Ends the pair on `id`'s side only.
  void Drop(int id, int other);

  /// Per id: queued for the next step, and has an entry in partners_ (most have none, and
  /// the flag saves looking for it).
  static constexpr uint8_t kQueued = 1;
  static constexpr uint8_t kPaired = 2;
  std::vector<uint8_t> state_;
  std::vector<int> queue_;
  std::vector<int> stepping_;  ///< the queue being looked at by Step
  /// The step in which each id was last looked at. Narrow (one per collider of a level);
  /// when the step count wraps, every mark is cleared.
  std::vector<uint32_t> lookedAt_;
  /// Only colliders overlapping something have an entry: most of a level rests alone.
  std::unordered_map<int, std::vector<int>> partners_;
  std::vector<int> candidates_;
  std::vector<int> shared_;
  /// The current run's shared answer: shared_, or the world's last query's when that holds
  /// everything near the run (a superset is fine: each look keeps what its own box touches).
  const std::vector<int>* runShared_ = &shared_;
  std::vector<Bounds> runBoxes_;
  bool runAlone_ = false;  ///< shared_ holds only the current run's colliders
  std::vector<int> touching_;
  std::vector<int> passed_;
  Shape selfShape_;  ///< the looked-at collider's shape, in Sort
  uint32_t step_ = 0;
};

}  // namespace engine
