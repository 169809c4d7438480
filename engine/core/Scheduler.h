#pragma once
// Timed routines and deferred calls of components, run at the routine step of each frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Runs the routine at once up to its first wait, then keeps it until it ends.
  void StartRoutine(Component& owner, Routine routine, double now, uint64_t frame);
  void Schedule(Component& owner, std::string method, double dueTime);

  void StopRoutines(const Component& owner);
  void CancelCalls(const Component& owner);
  /// Only the owner's calls of `method` still to come.
  void CancelCalls(const Component& owner, std::string_view method);
  bool IsInvoking(const Component& owner, std::string_view method) const;
  size_t PendingCount() const { return tasks_.size(); }

  /// Resumes routines and runs calls that are due, in the order they became due; what
  /// becomes due while running waits for the next call.
  void RunDue(double now, uint64_t frame);

 private:
  struct Task {
    bool isRoutine = false;
    std::weak_ptr<Component> owner;
    const Component* ownerKey = nullptr;
    Routine::Handle handle;
    std::string method;
    double due = 0.0;        // game time it becomes (or became) due
    uint64_t frame = 0;      // frame the wait began (next-frame waits)
    uint64_t seq = 0;        // scheduling order, for ties
    bool finished = false;   // ended or cancelled; swept after RunDue
    bool executing = false;  // its coroutine is on the stack right now
  };

  void Arm(Task& task, double now, uint64_t frame);
  bool IsDue(const Task& task, double now, uint64_t frame) const;
  void Resume(Task& task, double now, uint64_t frame);
  void Finish(Task& task);
  void Sweep();

  std::vector<std::unique_ptr<Task>> tasks_;
  uint64_t nextSeq_ = 1;
  bool running_ = false;
};

}  // namespace engine
