#pragma once
// Places the letters of styled runs in a label's rectangle: lines broken at '\n' and, when
// wrapping, between words; aligned; optionally shrunk to fit.
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextRun.h"

namespace engine {

class FontLibrary;
struct AtlasGlyph;

struct PlacedGlyph {
  const AtlasGlyph* glyph = nullptr;
  /// Pen on the baseline, in the label's own units.
  glm::vec2 pen{0.0f};
  float size = 0.0f;
  glm::vec4 color{1.0f};
  bool bold = false;
  bool italic = false;
};

struct TextLayoutSettings {
  /// The label's rectangle: xMin, yMin, width, height (own units).
  glm::vec4 box{0.0f};
  float fontSize = 40.0f;
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool wrap = true;
  bool bestFit = false;
  float minFontSize = 10.0f;
  float lineSpacing = 1.0f;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  int lines = 0;
  /// Width of the widest line and height of all lines, own units.
  glm::vec2 extent{0.0f};
  /// Font size factor applied by bestFit (1 when it did not shrink).
  float fit = 1.0f;
};

class TextLayout {
 public:
  /// Nothing is placed when the library has no font.
  static TextLayoutResult Arrange(FontLibrary& fonts, const std::vector<TextRun>& runs,
                                  const TextLayoutSettings& settings);
};

}  // namespace engine
