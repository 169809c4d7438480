#pragma once
// The run's virtual wall clock: starts where --clock says, follows the frames' real time,
// and jumps when a script says so.
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/VirtualClock.h"

namespace app {

class VirtualTime {
 public:
  explicit VirtualTime(engine::VirtualClock& clock) : clock_(clock), base_(clock.Now()) {}

  /// Called once per frame with the frame's real time.
  void Follow(double realSeconds) {
    lastStep_ = realSeconds;
    elapsed_ += realSeconds;
    Apply();
  }
  void Jump(engine::TimeSpan span) {
    base_ = base_ + span;
    Apply();
  }
  /// The real time of the last frame followed, seconds (-1 before the first).
  double lastStep() const { return lastStep_; }
  void SetNow(engine::DateTime now) {
    base_ = now - engine::TimeSpan::FromSeconds(elapsed_);
    Apply();
  }

 private:
  void Apply() { clock_.Set(base_ + engine::TimeSpan::FromSeconds(elapsed_)); }

  engine::VirtualClock& clock_;
  engine::DateTime base_;
  double elapsed_ = 0.0;
  double lastStep_ = -1.0;
};

}  // namespace app
