#pragma once
// Stacks the shown children of a panel from its top down, each centred on its own anchored
// x, so a child that is hidden leaves no gap: the rest close up and, with fitHeight, the
// panel shrinks to what it holds. Applied by the interface layout every frame, before the
// panel itself is placed, so a child shown or hidden in a frame is drawn closed up in it.
#include "engine/core/Component.h"

namespace engine {

class VerticalLayout : public Component {
  KESTREL_COMPONENT(VerticalLayout)
 public:
  /// Reference units between two children.
  float spacing = 20.0f;
  /// Reference units above the first child and below the last.
  float padding = 40.0f;
  /// The panel's height follows what it holds.
  bool fitHeight = true;

  /// Places the children now (the layout calls this).
  void Arrange();

  static void Describe(TypeBuilder<VerticalLayout>& t);
};

}  // namespace engine
