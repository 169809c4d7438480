/*
 * Reads the realtime clock as UTC ticks and adds the zone's offset for local time.
 */
#include "engine/core/SystemClock.h"

#include <ctime>

namespace engine {

DateTime SystemClock::UtcNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // A tick is 100 ns, so the remainder is dropped: 1,234 ns gives 12 ticks.
  const int64_t ticks = DateTime::kUnixEpochTicks +
                        static_cast<int64_t>(now.tv_sec) * TimeSpan::kTicksPerSecond +
                        now.tv_nsec / 100;
  return DateTime::FromTicks(ticks);
}

DateTime SystemClock::Now() const {
  return Zone().ToLocal(UtcNow());
}

}  // namespace engine
