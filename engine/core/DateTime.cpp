/*
 * Converts between a single count of 100-nanosecond ticks and calendar fields, text and a packed
 * 64-bit form. Fields and parsed text go through TryFromCivil, which checks them before
 * DaysFromCivil turns the date into days; Date reverses that arithmetic for the getters and the
 * text writers. Both parsers walk their input with Cursor and give up at the first mismatch. Ticks
 * stay between 0 and kMaxTicks, and the divisions here rely on their never being negative.
 */
#include "engine/core/DateTime.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/TimeZone.h"

namespace engine {

namespace {

constexpr uint64_t kLocalMark = uint64_t{1} << 63;
constexpr uint64_t kUtcMark = uint64_t{1} << 62;
// The largest valid tick count, about 3.16e18, is below 2^62 (about 4.61e18), so 62 bits hold
// every moment and the top two are free for marks.
constexpr uint64_t kTicksMask = kUtcMark - 1;

// Days since 0001-01-01, counted in 400-year eras that start on 1 March so that the
// leap day falls at the end of each year.
int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count as the end of the previous year: 2024-02-29 has y = 2023 and month
  // 11 from March. With year at least 1, y is never negative, so the truncating divisions round
  // down as needed.
  const int64_t y = year - (month <= 2 ? 1 : 0);
  const int64_t era = y / 400;
  const int64_t yearOfEra = y - era * 400;
  const int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
  // Months from March run 31, 30, 31, 30, 31 and repeat, 153 days per five months; the integer
  // formula gives 0 for March, 31 for April and 61 for May.
  const int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 0001-01-01 lands on day 306 of era 0, so subtracting 306 makes it day 0.
  constexpr int64_t kMarchOfYear0ToJanuaryOfYear1 = 306;
  return era * 146097 + dayOfEra - kMarchOfYear0ToJanuaryOfYear1;
}

// Reads fixed-shape text: digits of a bounded count and literal characters.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  // Stops at maxDigits, so a longer run leaves its extra digits for the next Literal or AtEnd to
  // reject: with a limit of 2, "123" gives 12 and leaves "3". A small limit also keeps value from
  // overflowing. out is written even when too few digits make the read fail.
  bool Number(int minDigits, int maxDigits, int& out) {
    int count = 0;
    int value = 0;
    while (count < maxDigits && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = value * 10 + (text_[pos_] - '0');
      ++pos_;
      ++count;
    }
    out = value;
    return count >= minDigits;
  }
  // A mismatch does not move the position, so a caller can try another literal at the same place,
  // as with "PM" and then "AM".
  bool Literal(std::string_view expected) {
    if (text_.substr(pos_, expected.size()) != expected) return false;
    pos_ += expected.size();
    return true;
  }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must precede the table lookup, which month 0 or 13 would take out of bounds.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::TryFromCivil(int year, int month, int day, int hour, int minute,
                                               int second, int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  const int64_t ticks = DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay +
                        hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
                        second * TimeSpan::kTicksPerSecond +
                        millisecond * TimeSpan::kTicksPerMillisecond;
  return DateTime(ticks);
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
  if (auto value = TryFromCivil(year, month, day, hour, minute, second, millisecond)) return *value;
  char text[128];
  std::snprintf(text, sizeof text, "DateTime: invalid date-time %d-%d-%d %d:%d:%d.%d", year, month,
                day, hour, minute, second, millisecond);
  Log::EngineError(text);
  return MinValue();
}

DateTime::Civil DateTime::Date() const {
  const int64_t shifted = ticks_ / TimeSpan::kTicksPerDay + 306;
  const int64_t era = shifted / 146097;
  const int64_t dayOfEra = shifted - era * 146097;
  // The corrections take out leap days before dividing by 365. Day 1460, the 29 February closing
  // the fourth year, gives (1460 - 1) / 365 = 3, where a plain division would give 4 and start the
  // next year a day early.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

int DateTime::Year() const {
  return Date().year;
}
int DateTime::Month() const {
  return Date().month;
}
int DateTime::Day() const {
  return Date().day;
}
int DateTime::Hour() const {
  return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24);
}
int DateTime::Minute() const {
  return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60);
}
int DateTime::Second() const {
  return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
  return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000);
}

DateTime DateTime::operator+(TimeSpan span) const {
  // Both operands are far from the int64 limits except for extreme spans.
  int64_t result = 0;
  // ticks_ is never negative, so only a large positive span can overflow here; smaller overshoots
  // are clamped by FromTicks.
  if (__builtin_add_overflow(ticks_, span.Ticks(), &result))
    return span.Ticks() > 0 ? MaxValue() : MinValue();
  return FromTicks(result);
}

DateTime DateTime::operator-(TimeSpan span) const {
  int64_t result = 0;
  if (__builtin_sub_overflow(ticks_, span.Ticks(), &result))
    return span.Ticks() < 0 ? MaxValue() : MinValue();
  return FromTicks(result);
}

std::string DateTime::ToGeneralText() const {
  const Civil date = Date();
  const int hour = Hour();
  const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", date.month, date.day, date.year,
                hour12, Minute(), Second(), hour < 12 ? "AM" : "PM");
  return text;
}

std::optional<DateTime> DateTime::ParseGeneral(std::string_view text) {
  Cursor in(text);
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  if (!in.Number(1, 2, month) || !in.Literal("/") || !in.Number(1, 2, day) || !in.Literal("/") ||
      !in.Number(4, 4, year) || !in.Literal(" ") || !in.Number(1, 2, hour) || !in.Literal(":") ||
      !in.Number(2, 2, minute) || !in.Literal(":") || !in.Number(2, 2, second) || !in.Literal(" "))
    return std::nullopt;
  bool afternoon = false;
  if (in.Literal("PM"))
    afternoon = true;
  else if (!in.Literal("AM"))
    return std::nullopt;
  if (!in.AtEnd() || hour < 1 || hour > 12) return std::nullopt;
  // 12 % 12 is 0, so 12 AM becomes 0 and 12 PM becomes 12; 3 PM becomes 15.
  const int hour24 = hour % 12 + (afternoon ? 12 : 0);
  return TryFromCivil(year, month, day, hour24, minute, second);
}

std::string DateTime::ToIsoText() const {
  const Civil date = Date();
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year, date.month, date.day,
                Hour(), Minute(), Second());
  return text;
}

std::optional<DateTime> DateTime::ParseIsoLocal(std::string_view text) {
  Cursor in(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!in.Number(4, 4, year) || !in.Literal("-") || !in.Number(2, 2, month) || !in.Literal("-") ||
      !in.Number(2, 2, day))
    return std::nullopt;
  if (!in.Literal("T") && !in.Literal(" ")) return std::nullopt;
  if (!in.Number(2, 2, hour) || !in.Literal(":") || !in.Number(2, 2, minute)) return std::nullopt;
  // Seconds may be absent and then stay 0, but a colon commits to two digits: "15:04:" fails, as
  // does a trailing fraction or zone suffix.
  if (!in.AtEnd() && (!in.Literal(":") || !in.Number(2, 2, second) || !in.AtEnd()))
    return std::nullopt;
  return TryFromCivil(year, month, day, hour, minute, second);
}

int64_t DateTime::ToBinary(const TimeZone& zone) const {
  const uint64_t utcTicks = static_cast<uint64_t>(zone.ToUtc(*this).Ticks());
  return static_cast<int64_t>((utcTicks & kTicksMask) | kLocalMark);
}

std::optional<DateTime> DateTime::FromBinary(int64_t packed, const TimeZone& zone) {
  const uint64_t bits = static_cast<uint64_t>(packed);
  const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  // The 62 bits can hold values past kMaxTicks; they are refused here because the private
  // constructor does not clamp.
  if (ticks > kMaxTicks) return std::nullopt;
  const bool local = (bits & kLocalMark) != 0;
  const bool utc = (bits & kUtcMark) != 0;
  if (local && utc) return std::nullopt;
  if (!local && !utc) return DateTime(ticks);
  // Both marks go with UTC ticks, so one conversion serves either.
  return zone.ToLocal(DateTime(ticks));
}

}  // namespace engine
