/*
 * Formats numbers mainly with std::to_chars, which ignores the locale. Float and Double share
 * Shortest, which splits the shortest round-trip digits into sign, digits and exponent; Layout
 * then joins them as a plain decimal or with an exponent. Whole and Shortest answer NaN and
 * infinities first, since the later steps need real digits.
 */
#include "engine/core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

// Decimal exponents (of the first significant digit) written without an exponent.
constexpr int kSmallestPlainExponent = -4;
constexpr int kLargestPlainExponent = 14;

// Lays out significant digits d1 d2 d3 ... meaning d1.d2d3... x 10^exponent.
std::string Layout(bool negative, const std::string& digits, int exponent) {
  std::string text = negative ? "-" : "";
  if (exponent < kSmallestPlainExponent || exponent > kLargestPlainExponent) {
    // Digits "15" at exponent 15 give "1.5E+15"; a single digit gets no point, as in "1E-05".
    text += digits[0];
    if (digits.size() > 1) text += "." + digits.substr(1);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + suffix;
  }
  // The digit "4" at exponent -1 needs no zero after the point, "0.4"; at -3 it needs two,
  // "0.004".
  if (exponent < 0) return text + "0." + std::string(-exponent - 1, '0') + digits;
  const size_t integerDigits = static_cast<size_t>(exponent) + 1;
  // Digits "12" at exponent 3 are padded to "1200"; "124" at exponent 1 is split below into
  // "12.4".
  if (digits.size() <= integerDigits)
    return text + digits + std::string(integerDigits - digits.size(), '0');
  return text + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
}

template <typename Number>
std::string Shortest(Number value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // Shortest round-trip digits in scientific form, e.g. "-1.24e+01", then laid out anew.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(result.ptr - buffer));
  const bool negative = text.front() == '-';
  const size_t mark = text.find('e');
  std::string digits;
  for (char c : text.substr(negative ? 1 : 0, mark - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  int exponent = 0;
  const std::string_view exponentText = text.substr(mark + 1);
  // std::from_chars does not accept a leading '+', so it is stepped over; a '-' is read with the
  // number.
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);
  if (digits == "0") exponent = 0;
  return Layout(negative, digits, exponent);
}

}  // namespace

std::string TextFormat::Whole(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  const double rounded = std::round(static_cast<double>(value));
  // A value of -0.2 rounds to -0.0, which compares equal to 0.0, so the sign is dropped here.
  if (rounded == 0.0) return "0";
  // Floats this large are whole already; fixed form prints every digit of the exact value.
  char buffer[64];
  // The largest float has 39 integer digits, so the text fits the buffer.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 0);
  return std::string(buffer, result.ptr);
}

std::string TextFormat::TwoDigits(int value) {
  char buffer[16];
  // Widened before taking the absolute value, because that of the smallest int does not fit an
  // int.
  std::snprintf(buffer, sizeof buffer, value < 0 ? "-%02lld" : "%02lld",
                std::llabs(static_cast<long long>(value)));
  return buffer;
}

std::string TextFormat::Int(long long value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string TextFormat::Float(float value) {
  return Shortest(value);
}

std::string TextFormat::Double(double value) {
  return Shortest(value);
}

}  // namespace engine
