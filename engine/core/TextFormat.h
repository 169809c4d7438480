#pragma once
// Numbers as the game shows and logs them.
#include <string>

namespace engine {

class TextFormat {
 public:
  /// Rounded to a whole number, halves away from zero, never "-0": 2.5 -> "3", -0.2 -> "0".
  static std::string Whole(float value);
  /// At least two digits, the sign before the padding: 7 -> "07", -7 -> "-07".
  static std::string TwoDigits(int value);
  static std::string Int(long long value);

  /// The shortest text that reads back as the same float: "12.4", "0.4", "3", "-0".
  /// Plain decimals for magnitudes from 1E-04 up to (not including) 1E+15, exponent form
  /// outside: "1E-05", "1.5E+15". Non-finite values are "Infinity", "-Infinity", "NaN".
  static std::string Float(float value);
  /// The same rules with the shortest text that reads back as the same double.
  static std::string Double(double value);
};

}  // namespace engine
