#pragma once
// Reads the style tags of a rich-text label into runs of equally styled text.
//
// Tags: <b>...</b>, <i>...</i>, <color=#rrggbb>...</color> (also #rrggbbaa, #rgb and a
// few names: red, green, blue, white, black, yellow, orange...), <size=N>...</size>. Tags
// nest; a closing tag ends the innermost open tag of its kind. Anything that is not a
// well-formed tag stays as text, and tags still open at the end simply end there.
#include <string_view>
#include <vector>

#include "engine/ui/TextRun.h"

namespace engine {

class RichTextMarkup {
 public:
  static std::vector<TextRun> Parse(std::string_view markup);
  /// The text without its tags.
  static std::string PlainText(std::string_view markup);
  /// "#ff8800", "#ff880080", "#f80" or a colour name; false when it is none of these.
  static bool ParseColor(std::string_view text, glm::vec4& color);
};

}  // namespace engine
