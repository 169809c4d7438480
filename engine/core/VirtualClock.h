#pragma once
// A clock that shows what it is told. It never moves by itself: whoever drives it
// (a script, a test, the runtime following real frame time) calls Advance or Set.
#include "engine/core/WallClock.h"

namespace engine {

class VirtualClock : public WallClock {
 public:
  /// Starts at `start` in `zone` (the device's zone unless given).
  explicit VirtualClock(DateTime start, TimeZone zone = TimeZone::Local());

  DateTime Now() const override { return now_; }
  const TimeZone& Zone() const override { return zone_; }

  void Set(DateTime now);
  /// Moves the clock on (or back, for a negative span); stops at MinValue/MaxValue.
  void Advance(TimeSpan span);
  void SetZone(TimeZone zone);

 private:
  DateTime now_;
  TimeZone zone_;
};

}  // namespace engine
