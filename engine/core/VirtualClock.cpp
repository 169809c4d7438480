/*
 * Holds a settable local time and its zone; changing the zone leaves the stored time as is.
 */
#include "engine/core/VirtualClock.h"

namespace engine {

VirtualClock::VirtualClock(DateTime start, TimeZone zone) : now_(start), zone_(zone) {}

void VirtualClock::Set(DateTime now) {
  now_ = now;
}
void VirtualClock::Advance(TimeSpan span) {
  now_ += span;
}
void VirtualClock::SetZone(TimeZone zone) {
  zone_ = zone;
}

}  // namespace engine
