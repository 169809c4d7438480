#include "game/ui/ScrollController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace game {
namespace {

// The world x of an interface object, taken from its rectangles as they are now (in screen
// pixels). Its Transform mirrors only this frame's layout, and a drag moves the strip after
// that layout, in the same input step: the release frame would measure the strip where it
// was before the finger's last move.
float PivotX(const engine::Object& object) {
  return engine::Canvas::PlacementOf(object).ToScreen(glm::vec2(0.0f)).x;
}

float AnchoredX(const engine::ObjectRef& button) {
  const engine::Object* o = button.get();
  const auto* rect = o ? o->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->resolvedAnchoredPosition().x : 0.0f;
}

}  // namespace

void ScrollController::Describe(engine::TypeBuilder<ScrollController>& t) {
  t.Field("panel", &ScrollController::panel)
      .Field("btn", &ScrollController::btn)
      .Field("center", &ScrollController::center);
  t.Method("StartDrag", &ScrollController::StartDrag).Method("EndDrag", &ScrollController::EndDrag);
}

void ScrollController::StartDrag() {
  dragging = true;
}

void ScrollController::EndDrag() {
  dragging = false;
}

void ScrollController::OnStart() {
  distance.assign(btn.size(), 0.0f);
  btnDistance = 0;
  if (btn.size() < 2) return;
  const float spacing = std::abs(AnchoredX(btn[1]) - AnchoredX(btn[0]));
  // Cut toward zero; a spacing no int can hold (or not a number) counts as none.
  if (spacing < 2.0e9f) btnDistance = static_cast<int>(spacing);
}

void ScrollController::OnUpdate() {
  const engine::RectTransform* marker = center.get();
  if (!panel || !marker) return;
  // Only a scene that changes the button list after start makes this list again.
  if (distance.size() != btn.size()) distance.assign(btn.size(), 0.0f);

  const float centerX = PivotX(marker->object());
  float nearest = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < btn.size(); ++i) {
    const engine::Object* button = btn[i].get();
    // A button gone from the scene is never the nearest.
    distance[i] =
        button ? std::abs(centerX - PivotX(*button)) : std::numeric_limits<float>::infinity();
    nearest = std::min(nearest, distance[i]);
  }
  if (!std::isfinite(nearest)) return;
  for (size_t i = 0; i < distance.size(); ++i)
    if (distance[i] == nearest) minButtonNum = static_cast<int>(i);

  if (!dragging) {
    const int64_t target = -int64_t{btnDistance} * minButtonNum;
    LerpToBtn(static_cast<int>(std::clamp<int64_t>(target, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max())));
  }
}

void ScrollController::LerpToBtn(int position) {
  engine::RectTransform* strip = panel.get();
  if (!strip) return;
  const float x = strip->resolvedAnchoredPosition().x;
  const float target = static_cast<float>(position);
  const float share = std::min(1.0f, std::max(0.0f, runtime().time().deltaTime * 10.0f));
  // The whole gap lands exactly, which the blend's rounding would not always do.
  const float moved = share >= 1.0f ? target : x + (target - x) * share;
  // A move of the Transform since the last layout still counts; keep it out.
  const float pending = x - strip->anchoredPosition.x;
  strip->anchoredPosition.x = moved - pending;
}

}  // namespace game
