#pragma once
// A local wall-clock moment: 100-nanosecond ticks since 00:00 on 1 January of year 1,
// proleptic Gregorian calendar, no zone attached. Values stay within
// MinValue (0001-01-01 00:00:00) and MaxValue (9999-12-31 23:59:59.9999999);
// arithmetic that would leave that range stops at its ends.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/TimeSpan.h"

namespace engine {

class TimeZone;

class DateTime {
 public:
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
  /// Ticks of 1970-01-01 00:00, where Unix time starts.
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  constexpr DateTime() = default;
  static constexpr DateTime MinValue() { return DateTime(0); }
  static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }
  /// Ticks outside the valid range are clamped to it.
  static constexpr DateTime FromTicks(int64_t ticks) {
    return DateTime(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks));
  }

  /// Empty when a field is out of range (month 13, 30 February, hour 24, ...).
  static std::optional<DateTime> TryFromCivil(int year, int month, int day, int hour, int minute,
                                              int second, int millisecond = 0);
  /// Like TryFromCivil, for fields known to be valid; invalid fields log an engine error
  /// and give MinValue.
  static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second,
                            int millisecond = 0);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  constexpr int64_t Ticks() const { return ticks_; }
  int Year() const;
  int Month() const;  ///< 1..12
  int Day() const;    ///< 1..31
  int Hour() const;   ///< 0..23
  int Minute() const;
  int Second() const;
  int Millisecond() const;

  DateTime operator+(TimeSpan span) const;
  DateTime operator-(TimeSpan span) const;
  TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
  DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
  DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
  constexpr auto operator<=>(const DateTime&) const = default;

  /// "M/d/yyyy h:mm:ss tt", e.g. "12/23/2026 3:04:05 PM"; fractions of a second are dropped.
  std::string ToGeneralText() const;
  /// Reads what ToGeneralText writes; month, day and hour may also have a leading zero.
  /// Anything else (other separators, spaces, lower-case "pm", hour 0 or 13, 31 April) fails.
  static std::optional<DateTime> ParseGeneral(std::string_view text);

  /// "yyyy-MM-ddTHH:mm:ss", for logs and state dumps.
  std::string ToIsoText() const;
  /// "2026-12-23T15:04:05", "2026-12-23T15:04" or either with a space instead of "T".
  static std::optional<DateTime> ParseIsoLocal(std::string_view text);

  /// The packed 64-bit form: bit 63 set, bit 62 clear, bits 0-61 the moment as UTC ticks
  /// (this local time converted with the zone's offset at that moment).
  int64_t ToBinary(const TimeZone& zone) const;
  /// Reads the packed form back to local time with the zone's offset at that instant.
  /// Also reads plain ticks (bits 62-63 clear) as a wall-clock time and the UTC form
  /// (bit 62 set, bit 63 clear) as a UTC instant. Empty for anything else.
  static std::optional<DateTime> FromBinary(int64_t packed, const TimeZone& zone);

 private:
  constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}

  struct Civil {
    int year, month, day;
  };
  Civil Date() const;

  int64_t ticks_ = 0;
};

}  // namespace engine
