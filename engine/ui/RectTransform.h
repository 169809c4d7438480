#pragma once
// The rectangle of an interface object, placed inside its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (min = max: a point; apart: stretched);
// the size is the anchors' span plus sizeDelta; the pivot (fraction of the own rectangle)
// sits at the anchors' point plus anchoredPosition. Units are the canvas's reference
// units. The object's Transform scale (x, y) and rotation (about z) turn the rectangle
// about its pivot, for the whole subtree.
//
// The Transform's local position mirrors the placement: each layout writes the pivot's
// place relative to the parent's pivot into it (so world positions of interface objects
// can be compared), and a local position moved by code since the last layout moves
// anchoredPosition by the same amount. Slide a panel through either.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class RectTransform : public Component {
  KESTREL_COMPONENT(RectTransform)
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  /// Placed bounds on the screen in pixels: x0, y0, x1, y1 (origin bottom-left, y up).
  glm::vec4 screenRect() const;
  /// Own rectangle in reference units relative to the pivot: xMin, yMin, width, height.
  glm::vec4 rect() const;
  /// Width and height in reference units.
  glm::vec2 size() const;
  /// Fills the parent: anchors 0..1, no extra size, no offset.
  void Stretch();
  /// The full placement (for drawing and hit tests); walks up to the canvas.
  UiPlacement placement() const;

  /// anchoredPosition plus any move of the Transform's local position since the last layout.
  glm::vec2 resolvedAnchoredPosition() const;
  /// Layout: takes in code moves of the local position, then mirrors the placement into it.
  void CommitPlacement(glm::vec2 pivotInParent);

  void OnCreate() override;

  static void Describe(TypeBuilder<RectTransform>& t);

 private:
  glm::vec2 mirrored_{0.0f};  // the local position the last layout wrote
  bool mirrorValid_ = false;
};

}  // namespace engine
