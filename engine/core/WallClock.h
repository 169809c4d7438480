#pragma once
// Where "now" comes from: the device clock, or a virtual one in headless runs and tests.
#include "engine/core/DateTime.h"
#include "engine/core/TimeZone.h"

namespace engine {

class WallClock {
 public:
  virtual ~WallClock() = default;
  /// The current local wall-clock time.
  virtual DateTime Now() const = 0;
  /// The zone that local times of this clock belong to; the device's unless overridden.
  virtual const TimeZone& Zone() const { return TimeZone::Local(); }
};

}  // namespace engine
