#pragma once
// Offsets between UTC and local wall-clock time.
//
// The local zone follows the system's zone database and the TZ environment variable,
// read again on every query, so a changed TZ (after tzset) takes effect at once.
// A fixed zone has one offset and no daylight-saving time; replays and tests use it.
//
// Local times that a daylight-saving change makes ambiguous or skips are read with the
// standard (winter) offset: at a fall-back, 1:30 that happens twice is the second one;
// in a spring-forward gap, 2:30 that never happens is taken as 3:30 after the change.
// When a change is not a daylight-saving one (a zone moving its base offset), an
// ambiguous time takes the offset after the change and a skipped one the offset before.
#include "engine/core/TimeSpan.h"

namespace engine {

class DateTime;

class TimeZone {
 public:
  /// The device's zone.
  static const TimeZone& Local();
  /// A zone with a constant offset from UTC (east positive).
  static TimeZone Fixed(TimeSpan offset);
  static TimeZone Utc() { return Fixed(TimeSpan::Zero()); }

  /// Local time minus UTC at the given UTC instant.
  TimeSpan UtcOffsetAt(DateTime utc) const;
  /// Whether daylight-saving time is in force at the given UTC instant.
  bool IsDaylightAt(DateTime utc) const;

  DateTime ToLocal(DateTime utc) const;
  /// See the header comment for ambiguous and skipped local times.
  DateTime ToUtc(DateTime local) const;

  bool IsSystem() const { return system_; }

 private:
  struct Offset {
    int64_t seconds = 0;
    bool daylight = false;
  };

  TimeZone(bool system, TimeSpan fixedOffset) : system_(system), fixedOffset_(fixedOffset) {}
  Offset OffsetAtUnixSeconds(int64_t unixSeconds) const;
  int64_t UtcSecondsForLocal(int64_t localSeconds) const;

  bool system_ = true;
  TimeSpan fixedOffset_;
};

}  // namespace engine
