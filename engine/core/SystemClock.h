#pragma once
// The device's clock: local time now, in the device's zone.
#include "engine/core/WallClock.h"

namespace engine {

class SystemClock : public WallClock {
 public:
  DateTime Now() const override;
  /// The current moment as UTC.
  static DateTime UtcNow();
};

}  // namespace engine
