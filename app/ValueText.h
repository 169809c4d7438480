#pragma once
// Values as scripts write them: true, 3, 2.5, "text", 1 2 3 (a vector), null.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class ValueText {
 public:
  /// The value of the text; a bare word reads as a text (object names, paths).
  static nlohmann::json Parse(std::string_view text);
  /// How a value is shown in messages and dumps.
  static std::string Show(const nlohmann::json& value);
  /// Equal as scripts mean it: numbers within a small tolerance, vectors element-wise.
  static bool Equal(const nlohmann::json& actual, const nlohmann::json& expected);
  /// Ordering of two numbers for <, <=, >, >=; nullopt when either is not a number.
  static std::optional<int> Compare(const nlohmann::json& actual, const nlohmann::json& expected);
  /// A finite number too large for a 32-bit float, anywhere in the value: game values are
  /// floats, and such a number does not convert safely.
  static bool BeyondFloat(const nlohmann::json& value);
};

/// Splits a script line into words; "quoted text" stays one word, quotes kept.
std::vector<std::string> SplitWords(std::string_view line, std::string& error);
/// The text inside quotes, with \" and \\ undone; nullopt when not quoted.
std::optional<std::string> Unquote(std::string_view word);

}  // namespace app
