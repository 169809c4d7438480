#pragma once
// A label whose text carries style tags: <b>, <i>, <color=#rrggbb>, <size=N> (see
// RichTextMarkup). The label's own bold/italic/colour/size are the base style.
#include "engine/ui/Text.h"

namespace engine {

class RichText : public Text {
  KESTREL_COMPONENT(RichText)
 public:
  std::vector<TextRun> Runs() const override;

  static void Describe(TypeBuilder<RichText>& t) { t.Base<Text>(); }
};

}  // namespace engine
