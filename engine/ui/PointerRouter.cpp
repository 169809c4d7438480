/*
 * Reduces one frame of touch or mouse input to samples and matches them to stored presses by
 * pointer id. Update first drops presses whose pointer is gone, then runs Begin, Move and End as
 * the samples ask, and settles the hover last, when it is known which presses remain. A press
 * holds the button, slider and scroll view found where it began, and later steps act on those, not
 * on whatever lies under the pointer by then. The refs are tested again before use, since a
 * control may be disabled or destroyed during a press.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>

#include "engine/input/InputState.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiLayout.h"

namespace engine {
namespace {

constexpr int kMouse = -1;

// Gives null for a control that is gone, disabled or inactive, so callers need a single test.
template <typename T>
T* Live(const Ref<T>& ref) {
  T* c = ref.get();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

PointerEvent EventOf(int id, glm::vec2 at, glm::vec2 delta, glm::vec2 start) {
  PointerEvent e;
  e.pointerId = id;
  e.position = at;
  e.delta = delta;
  e.pressPosition = start;
  return e;
}

}  // namespace

std::vector<PointerRouter::Sample> PointerRouter::Samples(const InputState& input) {
  std::vector<Sample> samples;
  // A single touch leaves the mouse out, so a mouse press under way then counts as gone in Update
  // and ends without a click.
  if (input.touchCount() > 0) {
    for (const Touch& t : input.touches()) {
      Sample s{t.id, t.position, t.phase == TouchPhase::Began,
               t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled,
               t.phase == TouchPhase::Cancelled};
      samples.push_back(s);
    }
    return samples;
  }
  // A button released and pressed again within one frame is both up and held; that does not end
  // the press.
  const bool down = input.GetMouseButtonDown(0), held = input.GetMouseButton(0),
             up = input.GetMouseButtonUp(0);
  if (down || held || up)
    samples.push_back({kMouse, input.mousePosition(), down, up && !held, false});
  return samples;
}

void PointerRouter::Update(InputState& input, const UiLayout& layout, float threshold,
                           bool blockAll) {
  const auto samples = Samples(input);
  // A press whose pointer is no longer reported ended without a release we saw.
  std::erase_if(presses_, [&](Press& p) {
    const bool seen =
        std::any_of(samples.begin(), samples.end(), [&](const Sample& s) { return s.id == p.id; });
    if (seen) return false;
    // Reads the plain ref, not Live, so that a button disabled during the press loses its pressed
    // look too.
    if (Button* b = p.button.get()) b->SetPressed(false);
    if (ScrollView* v = Live(p.scroll); v && p.dragging)
      v->EndDrag(EventOf(p.id, p.last, glm::vec2(0.0f), p.start));
    return true;
  });

  bool consumed = false;
  for (const Sample& s : samples) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [&](const Press& p) { return p.id == s.id; });
    if (s.began && it == presses_.end()) {
      Begin(s, layout, blockAll);
      // Begin appends exactly one press, whatever it hit, so the new one is the last.
      it = presses_.end() - 1;
    }
    if (it == presses_.end()) continue;  // held since before the interface looked
    Press& press = *it;
    // Read before End, because a press that ends in this frame is erased but still has to count as
    // consumed.
    consumed = consumed || press.consumed;
    // On the release frame the last movement is delivered before End, so a drag reaches its final
    // position first.
    if (!s.began) Move(press, s, layout, threshold);
    if (s.ended) {
      End(press, s, layout);
      presses_.erase(std::find_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.id == s.id; }));
    }
  }
  if (consumed) input.SetPointerConsumed(true);
  Hover(input, layout);
}

void PointerRouter::Hover(const InputState& input, const UiLayout& layout) {
  // A touch screen has no resting pointer: the finger's last place is not a hover.
  if (input.touchCount() > 0) fingers_ = true;
  // Stays null while a press is held or once a touch has been seen, which also takes the hover off
  // the old button.
  Button* now = nullptr;
  if (presses_.empty() && !fingers_) {
    if (const UiNode* hit = layout.HitTest(input.mousePosition()))
      now = UiLayout::HandlersOf(*hit).button;
  }
  Button* before = hovered_.get();
  if (before == now) return;
  if (before) before->SetHovered(false);
  if (now) now->SetHovered(true);
  hovered_ = now;
}

void PointerRouter::Begin(const Sample& s, const UiLayout& layout, bool blockAll) {
  Press p;
  p.id = s.id;
  p.start = p.last = s.position;
  // The press is stored without targets, so it stays consumed and does nothing until release, even
  // if the block is lifted earlier.
  if (blockAll) {
    p.consumed = true;
  } else if (const UiNode* hit = layout.HitTest(s.position)) {
    p.consumed = true;
    const UiHandlers h = UiLayout::HandlersOf(*hit);
    // A button that is not interactable still consumes the press, but is not remembered and so
    // cannot be clicked.
    if (h.button && h.button->interactable) {
      p.button = h.button;
      h.button->SetPressed(true);
    }
    if (h.slider && h.slider->interactable) {
      p.slider = h.slider;
      SlideTo(*h.slider, s.position);
    }
    p.scroll = h.scroll;
  }
  // A press that hit nothing is stored too: sliding onto a control later does not start a press
  // there.
  presses_.push_back(p);
}

void PointerRouter::Move(Press& p, const Sample& s, const UiLayout& layout, float threshold) {
  const glm::vec2 delta = s.position - p.last;
  Button* button = Live(p.button);
  // The button still exists but is disabled or inactive. Dropping it here means that enabling it
  // again before the release gives no click.
  if (!button && p.button.get()) {
    p.button.get()->SetPressed(false);
    p.button = nullptr;
  }
  if (ScrollView* scroll = Live(p.scroll)) {
    // With a threshold of 10, a press at x = 100 is no drag at 106. At 112 it becomes one:
    // BeginDrag gets the start point and the first Drag the whole 12 pixels, so the content
    // catches up. Moving on to 115 then sends 3.
    if (!p.dragging && glm::length(s.position - p.start) >= threshold) {
      // The press has become a drag: the button under it lets go.
      p.dragging = true;
      if (button) button->SetPressed(false);
      p.button = nullptr;
      button = nullptr;
      scroll->BeginDrag(EventOf(p.id, p.start, glm::vec2(0.0f), p.start));
      scroll->Drag(EventOf(p.id, s.position, s.position - p.start, p.start));
    } else if (p.dragging && delta != glm::vec2(0.0f)) {
      scroll->Drag(EventOf(p.id, s.position, delta, p.start));
    }
  }
  if (Slider* slider = Live(p.slider); slider && delta != glm::vec2(0.0f))
    SlideTo(*slider, s.position);
  if (button) {
    // Pressed look only while the pointer is still over the button.
    const UiNode* hit = layout.HitTest(s.position);
    button->SetPressed(hit && UiLayout::HandlersOf(*hit).button == button);
  }
  p.last = s.position;
}

void PointerRouter::End(Press& p, const Sample& s, const UiLayout& layout) {
  if (ScrollView* scroll = Live(p.scroll); scroll && p.dragging)
    scroll->EndDrag(EventOf(p.id, s.position, glm::vec2(0.0f), p.start));
  Button* button = Live(p.button);
  if (Button* b = p.button.get()) b->SetPressed(false);
  // Move has cleared p.button if the press became a drag, so a scroll does not also click.
  if (!button || s.cancelled || !button->interactable) return;
  const UiNode* hit = layout.HitTest(s.position);
  if (hit && UiLayout::HandlersOf(*hit).button == button) button->Click();
}

void PointerRouter::SlideTo(Slider& slider, glm::vec2 screenPoint) {
  // Maps the point to a fraction of the slider's width: with a left edge of -100 and a width of
  // 200, local x = 50 gives 150 / 200 = 0.75. Points outside the rectangle give values below 0 or
  // above 1, passed on as they are.
  const auto* rect = slider.object().GetComponent<RectTransform>();
  if (!rect) return;
  const UiPlacement place = rect->placement();
  const glm::vec2 local = place.ToLocal(screenPoint);
  if (place.rect.z == 0.0f) return;
  slider.SetNormalizedValue((local.x - place.rect.x) / place.rect.z);
}

void PointerRouter::Cancel() {
  for (auto& p : presses_)
    if (Button* b = p.button.get()) b->SetPressed(false);
  presses_.clear();
  if (Button* b = hovered_.get()) b->SetHovered(false);
  hovered_ = nullptr;
}

}  // namespace engine
