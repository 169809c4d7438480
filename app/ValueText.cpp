/*
 * Converts between the text of script values and JSON values, and compares them with the leniency
 * scripts need. SplitWords cuts a line into words with quotes kept, so that Parse can still tell a
 * quoted text from a number or keyword. Parse relies on it and on Unquote, while Equal defines the
 * tolerance that Compare also uses.
 */
#include "app/ValueText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/TextFormat.h"

namespace app {
namespace {

// Succeeds only if the whole word is a number: "2.5" gives 2.5, "2.5s" gives nothing.
std::optional<double> Number(std::string_view word) {
  double value = 0.0;
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool IsInteger(std::string_view word) {
  size_t i = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
  if (i >= word.size()) return false;
  for (; i < word.size(); ++i)
    if (word[i] < '0' || word[i] > '9') return false;
  return true;
}

}  // namespace

std::vector<std::string> SplitWords(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    std::string word;
    bool quoted = false;
    // Blanks end a word only outside quotes, and a quote may open mid-word: `a="b c" d` gives
    // `a="b c"` and `d`.
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      const char c = line[i];
      if (c == '"') quoted = !quoted;
      // An escaped pair is copied whole, backslash included, so that `\"` does not close the
      // quote. Unquote undoes it later. Outside quotes a backslash is an ordinary character.
      if (c == '\\' && quoted && i + 1 < line.size()) {
        word += c;
        word += line[++i];
        ++i;
        continue;
      }
      word += c;
      ++i;
    }
    if (quoted) {
      error = "a quote is not closed";
      return {};
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::optional<std::string> Unquote(std::string_view word) {
  // The size test keeps a lone quote mark from counting as both the opening and the closing one.
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') return std::nullopt;
  std::string out;
  for (size_t i = 1; i + 1 < word.size(); ++i) {
    // The bound leaves out the closing quote, so a backslash right before it stays as it is. `\n`
    // becomes a line break; any other escaped character stands for itself.
    if (word[i] == '\\' && i + 2 < word.size()) {
      const char next = word[++i];
      out += next == 'n' ? '\n' : next;
      continue;
    }
    out += word[i];
  }
  return out;
}

nlohmann::json ValueText::Parse(std::string_view text) {
  std::string error;
  const auto words = SplitWords(text, error);
  if (words.empty()) return "";
  if (words.size() == 1) {
    const std::string& w = words[0];
    // Quotes are tested first so that "3" or "true" in quotes stays a text.
    if (auto s = Unquote(w)) return *s;
    if (w == "true") return true;
    if (w == "false") return false;
    if (w == "null" || w == "none") return nullptr;
    if (IsInteger(w)) {
      long long v = 0;
      // from_chars does not accept a leading plus, so it is stepped over. A value too large for
      // long long falls through to the double below.
      auto [ptr, ec] = std::from_chars(w.data() + (w[0] == '+' ? 1 : 0), w.data() + w.size(), v);
      if (ec == std::errc()) return v;
    }
    if (auto d = Number(w)) return *d;
    return w;  // a bare word: an object name or path
  }
  // Several words form a vector only if each is a number: `1 2 3` gives three doubles, while `Red
  // door 2` comes back unsplit as one text.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& w : words) {
    auto d = Number(w);
    if (!d) {
      // Not a vector: the whole text as written.
      return std::string(text);
    }
    list.push_back(*d);
  }
  return list;
}

std::string ValueText::Show(const nlohmann::json& value) {
  if (value.is_string()) return "\"" + value.get<std::string>() + "\"";
  if (value.is_number_float()) return engine::TextFormat::Double(value.get<double>());
  if (value.is_array()) {
    std::string out;
    for (const auto& v : value) out += (out.empty() ? "" : " ") + Show(v);
    return out;
  }
  return value.dump();
}

bool ValueText::Equal(const nlohmann::json& actual, const nlohmann::json& expected) {
  if (actual.is_number() && expected.is_number()) {
    const double a = actual.get<double>();
    const double b = expected.get<double>();
    // The tolerance grows with the expected value but never drops below 0.0001: expecting 1000
    // allows 0.1 either way, expecting 0.5 allows 0.0001.
    return std::abs(a - b) <= 1e-4 * std::max(1.0, std::abs(b));
  }
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (size_t i = 0; i < actual.size(); ++i)
      if (!Equal(actual[i], expected[i])) return false;
    return true;
  }
  return actual == expected;
}

bool ValueText::BeyondFloat(const nlohmann::json& value) {
  // Integers need no test, since even the largest 64-bit one is far below the float limit.
  // Infinities and NaN do not count as beyond it.
  if (value.is_number_float()) {
    const double d = value.get<double>();
    return std::isfinite(d) && std::abs(d) > std::numeric_limits<float>::max();
  }
  if (value.is_array() || value.is_object())
    for (const auto& element : value)
      if (BeyondFloat(element)) return true;
  return false;
}

std::optional<int> ValueText::Compare(const nlohmann::json& actual,
                                      const nlohmann::json& expected) {
  if (!actual.is_number() || !expected.is_number()) return std::nullopt;
  // Testing equality first keeps the ordering in step with Equal: 5.0001 against 5 is within
  // 0.0005, so it gives 0 and not 1.
  if (Equal(actual, expected)) return 0;
  return actual.get<double>() < expected.get<double>() ? -1 : 1;
}

}  // namespace app
