#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0 ||
      screen.y <= 0)
    return 1.0f;
  const float byWidth = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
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
  std::vector<const Object*> chain;
  const Canvas* canvas = nullptr;
  for (const Object* o = &object; o; o = o->parent()) {
    if ((canvas = o->GetComponent<Canvas>())) break;
    chain.push_back(o);
  }
  UiPlacement placement =
      canvas ? canvas->rootPlacement() : UiPlacement::Root(object.runtime().screenSize(), 1.0f);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (const auto* rect = (*it)->GetComponent<RectTransform>()) placement = placement.Child(*rect);
  return placement;
}

void Canvas::OnEnable() {
  runtime().GetSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  if (auto* ui = runtime().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
