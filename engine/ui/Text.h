#pragma once
// A label: one style for the whole text, lines broken at '\n' and (with wrap) at spaces
// to fit the rectangle, aligned inside it. Sizes are reference units.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/TextAlignment.h"
#include "engine/ui/TextRun.h"

namespace engine {

class Text : public Component {
  KESTREL_COMPONENT(Text)
 public:
  std::string text;
  float fontSize = 40.0f;
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  bool italic = false;
  /// Break lines at spaces to fit the width.
  bool wrap = true;
  /// Shrink (down to minFontSize) until the text fits the rectangle.
  bool bestFit = false;
  float minFontSize = 10.0f;
  /// Line height as a multiple of the font's.
  float lineSpacing = 1.0f;
  /// Outline around the letters, reference units (0: none).
  float outlineWidth = 0.0f;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  /// A soft copy behind the letters (alpha 0: none), offset in reference units.
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  glm::vec2 shadowOffset{3.0f, -4.0f};
  /// Labels let the pointer through unless this is set.
  bool raycastTarget = false;

  void SetText(std::string value) { text = std::move(value); }
  /// The styled runs to draw: the whole text in the label's style.
  virtual std::vector<TextRun> Runs() const;

  static void Describe(TypeBuilder<Text>& t);
};

}  // namespace engine
