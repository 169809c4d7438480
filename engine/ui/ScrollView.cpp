/*
 * Moves the content strip with the pointer and reports the drag. BeginDrag, Drag and EndDrag are
 * gated by dragging_, so steps out of order are ignored, and all three report through Tell, which
 * runs the scene's callback list before the C++ listeners.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/SafeCall.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollView::Describe(TypeBuilder<ScrollView>& t) {
  t.Field("content", &ScrollView::content)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("clip", &ScrollView::clip)
      .Field("onBeginDrag", &ScrollView::onBeginDrag)
      .Field("onDrag", &ScrollView::onDrag)
      .Field("onEndDrag", &ScrollView::onEndDrag);
}

int ScrollView::AddBeginDragListener(DragListener listener) {
  // The three kinds share one counter, so an id alone is enough to remove a listener.
  listeners_.push_back({nextListener_, Phase::Begin, std::move(listener)});
  return nextListener_++;
}

int ScrollView::AddDragListener(DragListener listener) {
  listeners_.push_back({nextListener_, Phase::Drag, std::move(listener)});
  return nextListener_++;
}

int ScrollView::AddEndDragListener(DragListener listener) {
  listeners_.push_back({nextListener_, Phase::End, std::move(listener)});
  return nextListener_++;
}

void ScrollView::RemoveDragListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ScrollView::Tell(Phase phase, const PointerEvent& e) {
  // Holds a reference to the view, which a callback may otherwise destroy while the loop still
  // runs.
  auto self = shared_from_this();
  const CallbackList& list = phase == Phase::Begin  ? onBeginDrag
                             : phase == Phase::Drag ? onDrag
                                                    : onEndDrag;
  list.Invoke();
  // Iterates over a copy, so listeners may add or remove others. One removed during this call is
  // still told this once.
  const auto listeners = listeners_;
  for (const auto& l : listeners)
    if (l.phase == phase) SafeCall(*this, "drag listener", [&] { l.call(e); });
}

void ScrollView::BeginDrag(const PointerEvent& e) {
  if (dragging_) return;
  dragging_ = true;
  Tell(Phase::Begin, e);
}

void ScrollView::Drag(const PointerEvent& e) {
  if (!dragging_) return;
  Object* strip = content.get();
  RectTransform* rect = strip ? strip->GetComponent<RectTransform>() : nullptr;
  if (rect && (horizontal || vertical)) {
    // The finger's pixels in the strip's parent units, so the strip stays under it.
    const UiPlacement parent =
        strip->parent() ? Canvas::PlacementOf(*strip->parent()) : UiPlacement{};
    // Only the linear part is used, as a delta has no origin. If the parent is drawn at scale 2,
    // 10 pixels become 5 units.
    const glm::mat2 linear(glm::vec2(parent.toScreen[0]), glm::vec2(parent.toScreen[1]));
    // A parent scaled to zero has no inverse; the strip then stays put, but the drag is still
    // reported.
    if (std::abs(glm::determinant(linear)) > 1e-12f) {
      glm::vec2 move = glm::inverse(linear) * e.delta;
      if (!horizontal) move.x = 0.0f;
      if (!vertical) move.y = 0.0f;
      rect->anchoredPosition += move;
    }
  }
  Tell(Phase::Drag, e);
}

void ScrollView::EndDrag(const PointerEvent& e) {
  if (!dragging_) return;
  // Cleared before telling, so listeners already see dragging() as false.
  dragging_ = false;
  Tell(Phase::End, e);
}

void ScrollView::OnDisable() {
  // Hidden mid-drag: the press is gone; nothing is told (the scene may be unloading).
  dragging_ = false;
}

}  // namespace engine
