/*
 * Turns the screen size into a scale and a root rectangle, and places objects from there.
 * PlacementOf climbs to the nearest canvas, then applies each RectTransform on the way back down.
 * A canvas joins UiSystem when enabled and leaves it when disabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("underPopups", &Canvas::underPopups);
}

float Canvas::ScaleFactor(glm::ivec2 screen) const {
  // A zero or negative size has no usable ratio or logarithm, so the scale stays 1.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0 ||
      screen.y <= 0)
    return 1.0f;
  const float byWidth = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Reference 1080x1920 on a 2160x1920 screen: the logs are 1 and 0, so a match of 0.5 gives
  // 2^0.5, about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UiPlacement Canvas::rootPlacement() const {
  const glm::ivec2 screen = runtime().screenSize();
  return UiPlacement::Root(screen, ScaleFactor(screen));
}

Canvas* Canvas::Of(const Object& object) {
  for (const Object* o = &object; o; o = o->parent())
    if (auto* canvas = o->GetComponent<Canvas>()) return canvas;
  return nullptr;
}

UiPlacement Canvas::PlacementOf(const Object& object) {
  // Placed from the canvas down, by recursion rather than a list of the chain: layouts ask
  // this every frame (a carousel for each of its cards).
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return canvas->rootPlacement();
  // The recursion ends at a canvas or at an object without a parent, which starts from the bare
  // screen.
  UiPlacement placement = object.parent() ? PlacementOf(*object.parent())
                                          : UiPlacement::Root(object.runtime().screenSize(), 1.0f);
  if (const auto* rect = object.GetComponent<RectTransform>()) placement = placement.Child(*rect);
  return placement;
}

void Canvas::OnEnable() {
  runtime().GetSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = runtime().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
