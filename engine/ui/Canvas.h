#pragma once
// The root of an interface: lays its subtree out in reference units scaled to the screen.
//
// The scale blends the width ratio and the height ratio of the screen to the reference
// resolution in log space (matchWidthOrHeight 0 = follow the width, 1 = the height), so a
// phone layout keeps its proportions on any screen. Canvases draw in sortingOrder, then
// in scene order; later ones are on top and get the pointer first. Open popups of the
// canvases below an underPopups canvas are lifted over it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

class Canvas : public Component {
  KESTREL_COMPONENT(Canvas)
 public:
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  /// Drawn over the canvases below it but under their open popups (a banner that sits over
  /// the game yet is dimmed and covered by a popup like the rest of the game).
  bool underPopups = false;

  /// Pixels per reference unit on a screen of this size.
  float ScaleFactor(glm::ivec2 screenPixels) const;
  /// The canvas's own rectangle: the whole screen.
  UiPlacement rootPlacement() const;

  /// The placement of any object: through its rect transforms up to the nearest canvas (a
  /// plain screen at scale 1 when there is none); objects without a rect pass their
  /// parent's rectangle on.
  static UiPlacement PlacementOf(const Object& object);
  /// The nearest canvas at or above the object, or nullptr.
  static Canvas* Of(const Object& object);

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(TypeBuilder<Canvas>& t);
};

}  // namespace engine
