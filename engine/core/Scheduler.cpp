/*
 * Keeps routines and deferred method calls in one task list and runs those that are due, ordered
 * by due time and then by scheduling order. StartRoutine runs a body up to its first wait, Arm
 * records that wait, IsDue tests it on each RunDue, and Resume continues the body until it ends,
 * fails or is stopped. Tasks are only marked finished while RunDue is working; Sweep removes them
 * afterwards, so the pointers RunDue collected stay valid.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/LoadOperation.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SafeCall.h"

namespace engine {

Scheduler::~Scheduler() {
  for (auto& task : tasks_)
    if (task->handle) task->handle.destroy();
}

void Scheduler::StartRoutine(Component& owner, Routine routine, double now, uint64_t frame) {
  if (!routine) return;
  auto task = std::make_unique<Task>();
  task->isRoutine = true;
  task->owner = owner.weak_from_this();
  task->ownerKey = &owner;
  task->handle = routine.Release();
  // The reference survives a body that starts more routines: tasks_ may move its pointers, but not
  // the tasks they own. Listing the task before its first run also lets StopRoutines find it from
  // inside that run.
  Task& ref = *task;
  tasks_.push_back(std::move(task));
  Resume(ref, now, frame);
  if (!running_) Sweep();
}

// The method name is not checked here; RunDue looks it up when the call is due and logs an unknown
// one.
void Scheduler::Schedule(Component& owner, std::string method, double dueTime) {
  auto task = std::make_unique<Task>();
  task->owner = owner.weak_from_this();
  task->ownerKey = &owner;
  task->method = std::move(method);
  task->due = dueTime;
  task->seq = nextSeq_++;
  tasks_.push_back(std::move(task));
}

void Scheduler::Arm(Task& task, double now, uint64_t frame) {
  const RoutineWait& wait = task.handle.promise().wait;
  task.seq = nextSeq_++;
  task.frame = frame;
  // A wait of 0.5 seconds begun at 2.0 is due at 2.5. For the other kinds the time serves only to
  // order the task among those due.
  task.due = wait.kind == RoutineWait::Kind::Seconds ? now + wait.seconds : now;
}

bool Scheduler::IsDue(const Task& task, double now, uint64_t frame) const {
  // This must come first: Finish clears the handle of a finished routine, so its promise can no
  // longer be read.
  if (task.finished) return false;
  if (!task.isRoutine) return now >= task.due;
  const RoutineWait& wait = task.handle.promise().wait;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame:
      // A wait begun in frame 7 is over in frame 8 at the earliest, even if RunDue comes later in
      // frame 7.
      return frame > task.frame;
    case RoutineWait::Kind::Seconds:
      // Due at the first routine step that reaches the time, as deferred calls are: a wait
      // begun in this frame's per-frame step can end in this frame's routine step.
      return now >= task.due;
    case RoutineWait::Kind::Load:
      // A load that failed ends the wait too: the routine sees failed() and goes on.
      return !wait.load || wait.load->isDone() || wait.load->failed();
    case RoutineWait::Kind::None:
      return true;
  }
  return true;
}

void Scheduler::Resume(Task& task, double now, uint64_t frame) {
  // The locked pointer keeps the component alive while its routine runs, even if the body drops
  // the last other reference.
  auto owner = task.owner.lock();
  if (!owner) {
    Finish(task);
    return;
  }
  task.handle.promise().wait = {};
  task.executing = true;
  task.handle.resume();
  task.executing = false;
  if (task.finished) {  // stopped from inside its own body
    Finish(task);
    return;
  }
  auto& promise = task.handle.promise();
  // The error lives in the coroutine frame, so it has to be reported before Finish destroys that
  // frame.
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& e) {
      ReportComponentFault(*owner, "routine", e.what());
    } catch (...) {
      ReportComponentFault(*owner, "routine", "unknown failure");
    }
    Finish(task);
    return;
  }
  if (task.handle.done()) {
    Finish(task);
    return;
  }
  Arm(task, now, frame);
}

// A routine that stops itself is only marked here, because destroying a coroutine that is running
// is undefined behaviour. Resume calls Finish again once control is back, and that call frees the
// frame.
void Scheduler::Finish(Task& task) {
  task.finished = true;
  if (task.handle && !task.executing) {
    task.handle.destroy();
    task.handle = {};
  }
}

void Scheduler::RunDue(double now, uint64_t frame) {
  if (tasks_.empty()) return;  // most frames of most scenes
  std::vector<Task*> due;
  for (auto& task : tasks_)
    if (IsDue(*task, now, frame)) due.push_back(task.get());
  // Tasks due at 1.5 (seq 3), 1.2 (seq 5) and 1.2 (seq 2) run in the order seq 2, seq 5, seq 3.
  std::stable_sort(due.begin(), due.end(), [](const Task* a, const Task* b) {
    return a->due != b->due ? a->due < b->due : a->seq < b->seq;
  });

  running_ = true;
  for (Task* task : due) {
    if (task->finished) continue;  // stopped by an earlier task of this step
    if (task->isRoutine) {
      Resume(*task, now, frame);
      continue;
    }
    // Marked before the call, so IsInvoking no longer counts it, and a method that schedules
    // itself again adds a new task for a later RunDue.
    task->finished = true;
    auto owner = task->owner.lock();
    if (!owner) continue;
    const MethodInfo* method = owner->type().FindMethod(task->method);
    if (!method) {
      Log::Error("Deferred call of unknown method '" + task->method + "' on " + owner->type().name);
      continue;
    }
    if (method->arity != 0) {
      Log::Error("Deferred call of '" + task->method + "' on " + owner->type().name +
                 " needs an argument");
      continue;
    }
    SafeCall(*owner, task->method, [&] {
      auto err = method->call(*owner, nullptr, nullptr);
      if (!err.empty()) Log::Error(err);
    });
  }
  running_ = false;
  Sweep();
}

void Scheduler::StopRoutines(const Component& owner) {
  for (auto& task : tasks_)
    if (task->isRoutine && task->ownerKey == &owner && !task->finished) Finish(*task);
  if (!running_) Sweep();
}

void Scheduler::CancelCalls(const Component& owner) {
  for (auto& task : tasks_)
    if (!task->isRoutine && task->ownerKey == &owner) task->finished = true;
  if (!running_) Sweep();
}

void Scheduler::CancelCalls(const Component& owner, std::string_view method) {
  for (auto& task : tasks_)
    if (!task->isRoutine && task->ownerKey == &owner && task->method == method)
      task->finished = true;
  if (!running_) Sweep();
}

bool Scheduler::IsInvoking(const Component& owner, std::string_view method) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& task) {
    return !task->isRoutine && !task->finished && task->ownerKey == &owner &&
           task->method == method;
  });
}

void Scheduler::Sweep() {
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(),
                              [](const auto& task) { return task->finished && !task->executing; }),
               tasks_.end());
}

}  // namespace engine
