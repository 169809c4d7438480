/*
 * Exposes a label's fields and SetText by name, and hands its text to the layout as styled runs.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::Describe(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("bold", &Text::bold)
      .Field("italic", &Text::italic)
      .Field("wrap", &Text::wrap)
      .Field("bestFit", &Text::bestFit)
      .Field("minFontSize", &Text::minFontSize)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("outlineColor", &Text::outlineColor)
      .Field("shadowColor", &Text::shadowColor)
      .Field("shadowOffset", &Text::shadowOffset)
      .Field("raycastTarget", &Text::raycastTarget)
      .Method("SetText", &Text::SetText);
}

// Leaves hasColor false and size 0, so the layout falls back to the label's colour and font size.
// An empty text still yields one run.
std::vector<TextRun> Text::Runs() const {
  TextRun run;
  run.text = text;
  run.bold = bold;
  run.italic = italic;
  return {run};
}

}  // namespace engine
