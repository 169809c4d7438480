#pragma once
// The deferred calls of one method that a component schedules for itself, kept so that
// they can be cancelled by name: the engine cancels a component's deferred calls only all
// at once. A cancelled call still comes due, and its method lets it pass without effect.
#include <deque>

namespace game {

class CancellableCalls {
 public:
  /// A call of the method was scheduled to come due at game time `due`.
  void Scheduled(double due);
  /// Every call noted and still to come is cancelled; calls scheduled later are not.
  void CancelAll();
  /// Asked by the method when it is called at game time `now`: false for a cancelled call
  /// coming due, which must do nothing. A call outside the schedule is always admitted.
  bool Admit(double now);
  /// A call noted is still to come and has not been cancelled.
  bool Pending() const;

 private:
  struct Call {
    double due = 0.0;
    bool cancelled = false;
  };
  /// In the order they come due.
  std::deque<Call> calls_;
};

}  // namespace game
