#include "engine/core/TimeZone.h"

#include <ctime>

#include "engine/core/DateTime.h"

namespace engine {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t value, int64_t divisor) {
  const int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Seconds since 1970 of a DateTime read as UTC, rounded down.
int64_t UnixSeconds(DateTime moment) {
  return FloorDiv(moment.Ticks() - DateTime::kUnixEpochTicks, TimeSpan::kTicksPerSecond);
}

}  // namespace

const TimeZone& TimeZone::Local() {
  static const TimeZone local(true, TimeSpan::Zero());
  return local;
}

TimeZone TimeZone::Fixed(TimeSpan offset) {
  return TimeZone(false, offset);
}

TimeZone::Offset TimeZone::OffsetAtUnixSeconds(int64_t unixSeconds) const {
  if (!system_) return {fixedOffset_.Ticks() / TimeSpan::kTicksPerSecond, false};
  // localtime_r need not look at TZ again by itself.
  tzset();
  const time_t when = static_cast<time_t>(unixSeconds);
  std::tm parts{};
  if (localtime_r(&when, &parts) == nullptr) return {};
  return {parts.tm_gmtoff, parts.tm_isdst > 0};
}

TimeSpan TimeZone::UtcOffsetAt(DateTime utc) const {
  if (!system_) return fixedOffset_;
  return TimeSpan(OffsetAtUnixSeconds(UnixSeconds(utc)).seconds * TimeSpan::kTicksPerSecond);
}

bool TimeZone::IsDaylightAt(DateTime utc) const {
  return OffsetAtUnixSeconds(UnixSeconds(utc)).daylight;
}

DateTime TimeZone::ToLocal(DateTime utc) const {
  return utc + UtcOffsetAt(utc);
}

int64_t TimeZone::UtcSecondsForLocal(int64_t localSeconds) const {
  // The offsets a day either side are those before and after any change near this time.
  const Offset before = OffsetAtUnixSeconds(localSeconds - kSecondsPerDay);
  const Offset after = OffsetAtUnixSeconds(localSeconds + kSecondsPerDay);
  const bool beforeFits =
      OffsetAtUnixSeconds(localSeconds - before.seconds).seconds == before.seconds;
  const bool afterFits = OffsetAtUnixSeconds(localSeconds - after.seconds).seconds == after.seconds;
  if (beforeFits && afterFits && before.seconds != after.seconds) {
    // Ambiguous: prefer standard time, else the offset after the change.
    const Offset& chosen = before.daylight && !after.daylight   ? after
                           : after.daylight && !before.daylight ? before
                                                                : after;
    return localSeconds - chosen.seconds;
  }
  if (beforeFits) return localSeconds - before.seconds;
  if (afterFits) return localSeconds - after.seconds;
  // Skipped: prefer standard time, else the offset before the change.
  const Offset& chosen = after.daylight && !before.daylight   ? before
                         : before.daylight && !after.daylight ? after
                                                              : before;
  return localSeconds - chosen.seconds;
}

DateTime TimeZone::ToUtc(DateTime local) const {
  if (!system_) return local - fixedOffset_;
  const int64_t localSeconds = UnixSeconds(local);
  const int64_t offsetSeconds = localSeconds - UtcSecondsForLocal(localSeconds);
  return local - TimeSpan(offsetSeconds * TimeSpan::kTicksPerSecond);
}

}  // namespace engine
