#include "engine/ui/VerticalLayout.h"

#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayout::Describe(TypeBuilder<VerticalLayout>& t) {
  t.Field("spacing", &VerticalLayout::spacing)
      .Field("padding", &VerticalLayout::padding)
      .Field("fitHeight", &VerticalLayout::fitHeight);
}

void VerticalLayout::Arrange() {
  auto* own = object().GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> items;
  float content = 0.0f;
  for (const auto& child : object().children()) {
    if (!child->activeSelf()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    // Stretched children (a background, a glow) keep their own place.
    if (!rect || rect->anchorMin.y != rect->anchorMax.y) continue;
    if (!items.empty()) content += spacing;
    content += rect->sizeDelta.y;
    items.push_back(rect);
  }
  if (fitHeight && own->anchorMin.y == own->anchorMax.y)
    own->sizeDelta.y = content + 2.0f * padding;
  // Children anchored at the panel's middle: its top edge is half its height up.
  const float height = own->size().y;
  float top = height * 0.5f - padding;
  for (RectTransform* rect : items) {
    const float h = rect->sizeDelta.y;
    const float anchorY = (rect->anchorMin.y - 0.5f) * height;
    rect->anchoredPosition.y = top - h * (1.0f - rect->pivot.y) - anchorY;
    top -= h + spacing;
  }
}

}  // namespace engine
