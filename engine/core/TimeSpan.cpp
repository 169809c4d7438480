/*
 * Converts between ticks and fractional units, and does arithmetic that clamps instead of
 * wrapping. The From functions share FromUnits, which rounds to a whole tick; the binary operators
 * share Saturated. The compound operators in the header are built on those, so they clamp as well.
 */
#include "engine/core/TimeSpan.h"

#include <cmath>

namespace engine {

namespace {

TimeSpan FromUnits(double units, int64_t ticksPerUnit) {
  // NaN would pass both limit checks below, and casting it to an integer is undefined.
  if (std::isnan(units)) return TimeSpan::Zero();
  const double ticks = std::round(units * static_cast<double>(ticksPerUnit));
  // 2^63 is exactly representable; anything at or beyond it saturates.
  constexpr double kLimit = 9223372036854775808.0;
  // The two checks differ because -2^63 fits an int64_t while 2^63 does not.
  if (ticks >= kLimit) return TimeSpan::MaxValue();
  if (ticks < -kLimit) return TimeSpan::MinValue();
  return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan Saturated(int64_t a, int64_t b, bool subtract) {
  int64_t result = 0;
  const bool overflow =
      subtract ? __builtin_sub_overflow(a, b, &result) : __builtin_add_overflow(a, b, &result);
  if (!overflow) return TimeSpan(result);
  // On overflow the true result has the sign of a (for a - b: the opposite sign of b).
  const bool positive = subtract ? b < 0 : b > 0;
  return positive ? TimeSpan::MaxValue() : TimeSpan::MinValue();
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
  return FromUnits(seconds, kTicksPerSecond);
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
  return FromUnits(minutes, kTicksPerMinute);
}
TimeSpan TimeSpan::FromHours(double hours) {
  return FromUnits(hours, kTicksPerHour);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
  return FromUnits(milliseconds, kTicksPerMillisecond);
}

double TimeSpan::TotalHours() const {
  // Both sides are cast to keep the fraction: 90 minutes give 1.5, where integer division would
  // give 1.
  return static_cast<double>(ticks_) / static_cast<double>(kTicksPerHour);
}
double TimeSpan::TotalMinutes() const {
  return static_cast<double>(ticks_) / static_cast<double>(kTicksPerMinute);
}
double TimeSpan::TotalSeconds() const {
  return static_cast<double>(ticks_) / static_cast<double>(kTicksPerSecond);
}
double TimeSpan::TotalMilliseconds() const {
  return static_cast<double>(ticks_) / static_cast<double>(kTicksPerMillisecond);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
  return Saturated(ticks_, other.ticks_, false);
}
TimeSpan TimeSpan::operator-(TimeSpan other) const {
  return Saturated(ticks_, other.ticks_, true);
}
TimeSpan TimeSpan::operator-() const {
  // INT64_MIN has no positive counterpart in int64_t, so negating it would overflow.
  return ticks_ == INT64_MIN ? MaxValue() : TimeSpan(-ticks_);
}

}  // namespace engine
