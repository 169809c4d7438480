#pragma once
// Text that came from outside (a damaged file, a command line) made safe to show.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class OutsideText {
 public:
  /// Longest excerpt a message quotes; a longer one is cut and ends in "...".
  static constexpr size_t kMaxExcerpt = 80;

  /// Control bytes, DEL and bytes that do not form UTF-8 become escapes (\n, \t, \x1b),
  /// backslashes are doubled and the result is cut after `limit` characters.
  static std::string Escape(std::string_view text, size_t limit = kMaxExcerpt);
  /// Escape() between double quotes (a quote inside becomes \").
  static std::string Quote(std::string_view text, size_t limit = kMaxExcerpt);
};

}  // namespace engine
