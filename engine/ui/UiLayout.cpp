/*
 * Turns a list of canvases into one flat list of nodes in drawing order, which hit tests and
 * drawing then read. Build makes a root node for each shown canvas, and Visit walks down from it,
 * handing the children a copy of the parent's node so that placement, clip, tint and grey
 * accumulate on the way. Popups met below a later shown underPopups canvas are parked in lifted_
 * and visited once that canvas is listed. HitTest and NodeOf point into the list, so their results
 * last only until the next Build or Clear.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <utility>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PopupBackdrop.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"

namespace engine {
namespace {

template <typename T>
T* Enabled(const Object& o) {
  T* c = o.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// Boxes that do not meet give an inverted result, which ClipContains rejects for every point: x
// 0..10 with x 20..30 gives x0 = 20, x1 = 10.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
  return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

// A button that is not interactable still counts, so a press on it does not fall through to what
// lies behind.
bool TakesPointer(const Object& o) {
  if (auto* image = Enabled<Image>(o); image && image->raycastTarget) return true;
  if (auto* text = Enabled<Text>(o); text && text->raycastTarget) return true;
  return Enabled<Button>(o) || Enabled<Slider>(o) || Enabled<ScrollView>(o);
}

// The shift of center * (1 - factor) keeps the centre still: with centre 50 and factor 0.9, 50
// maps to 45 + 5 = 50 and 100 to 95.
glm::mat3 ShrinkAbout(glm::vec2 center, float factor) {
  glm::mat3 m(1.0f);
  m[0][0] = factor;
  m[1][1] = factor;
  m[2] = glm::vec3(center * (1.0f - factor), 1.0f);
  return m;
}

}  // namespace

void UiLayout::Build(const std::vector<Canvas*>& canvases, glm::ivec2 screen) {
  nodes_.clear();
  lifted_.clear();
  screen_ = screen;
  const auto shown = [](const Canvas& canvas) {
    return canvas.object().activeInHierarchy() && canvas.enabled();
  };
  size_t liftUntil = 0;  // one past the last shown underPopups canvas; 0 when there is none
  for (size_t i = 0; i < canvases.size(); ++i)
    if (canvases[i]->underPopups && shown(*canvases[i])) liftUntil = i + 1;
  for (size_t i = 0; i < canvases.size(); ++i) {
    Canvas* canvas = canvases[i];
    Object& root = canvas->object();
    if (!shown(*canvas)) continue;
    // With canvases A, B (underPopups) and C, liftUntil is 2: popups of A wait until B is listed,
    // while those of B and C stay in place.
    lifting_ = i + 1 < liftUntil && !canvas->underPopups;
    UiNode node;
    node.object = &root;
    node.canvas = canvas;
    node.scale = canvas->ScaleFactor(screen);
    node.placement = UiPlacement::Root(screen, node.scale);
    node.visual = node.placement.toScreen;
    node.clip = glm::vec4(0.0f, 0.0f, screen.x, screen.y);
    node.blocks = TakesPointer(root);
    const size_t at = nodes_.size();
    nodes_.push_back(node);
    // A child with a Canvas of its own is left to that canvas's entry in the list.
    for (const auto& child : root.children())
      if (child->activeSelf() && !child->GetComponent<Canvas>()) Visit(*child, node);
    nodes_[at].subtreeEnd = nodes_.size();
    if (i + 1 == liftUntil) {
      lifting_ = false;
      for (const Lifted& popup : std::exchange(lifted_, {})) Visit(*popup.object, popup.parent);
    }
  }
  lifting_ = false;
}

void UiLayout::Visit(Object& object, const UiNode& parent) {
  UiNode node = parent;
  node.object = &object;
  node.kind = UiNode::Kind::Element;
  if (auto* column = Enabled<VerticalLayout>(object)) column->Arrange();
  if (auto* rect = object.GetComponent<RectTransform>()) {
    node.placement = parent.placement.Child(*rect);
    rect->CommitPlacement(node.placement.pivotInParent);
    node.visual = parent.visual * node.placement.local;
  }
  const bool popup = Enabled<PopupBackdrop>(object) != nullptr;
  // The parent is kept by value, since the caller's node is gone when the popup is visited again
  // with lifting_ off.
  if (popup && lifting_) {
    lifted_.push_back({&object, parent});
    return;
  }
  if (popup) {
    // The whole screen of its canvas, whatever rectangle the popup itself has.
    UiNode dim = parent;
    dim.kind = UiNode::Kind::Backdrop;
    dim.object = &object;
    dim.placement = UiPlacement::Root(screen_, parent.scale);
    dim.visual = dim.placement.toScreen;
    dim.clip = glm::vec4(0.0f, 0.0f, screen_.x, screen_.y);
    dim.blocks = true;
    dim.subtreeEnd = nodes_.size() + 1;
    nodes_.push_back(dim);
  }
  if (auto* button = Enabled<Button>(object)) {
    if (!button->interactable) {
      node.grey = std::max(node.grey, 0.75f);
      node.tint *= glm::vec4(0.85f, 0.85f, 0.85f, 0.8f);
    } else if (button->looksPressed()) {
      node.tint *= button->pressedColor;
      // Only visual shrinks; placement stays, so the area that takes the pointer is the same while
      // pressed.
      node.visual = node.visual * ShrinkAbout(node.placement.center(), button->pressedScale);
    } else if (button->hovered()) {
      node.tint *= glm::vec4(1.08f, 1.08f, 1.08f, 1.0f);
    }
  }
  node.blocks = TakesPointer(object);
  const size_t at = nodes_.size();
  nodes_.push_back(node);
  // The scroll view's own node keeps the outer clip; only its content gets the narrower one.
  UiNode inherited = node;
  if (auto* scroll = Enabled<ScrollView>(object); scroll && scroll->clip)
    inherited.clip = Intersect(inherited.clip, node.placement.ScreenBounds());
  for (const auto& child : object.children())
    if (child->activeSelf() && !child->GetComponent<Canvas>()) Visit(*child, inherited);
  // Set by index, because the visits above may have moved the vector's storage.
  nodes_[at].subtreeEnd = nodes_.size();
}

const UiNode* UiLayout::HitTest(glm::vec2 p) const {
  for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it)
    if (it->blocks && it->ClipContains(p) && it->placement.Contains(p)) return &*it;
  return nullptr;
}

const UiNode* UiLayout::NodeOf(const Object& object) const {
  // A popup's backdrop holds the same object and is listed first, hence the check of the kind.
  for (const auto& n : nodes_)
    if (n.object == &object && n.kind == UiNode::Kind::Element) return &n;
  return nullptr;
}

// Climbs from the node to its canvas. A slider in a scroll view takes press and drag, so scroll
// stays null; a button there takes the press and leaves drags to the scroll view.
UiHandlers UiLayout::HandlersOf(const UiNode& node) {
  UiHandlers h;
  if (node.kind != UiNode::Kind::Element) return h;
  bool pressTaken = false, dragTaken = false;
  for (Object* o = node.object; o; o = o->parent()) {
    Button* button = Enabled<Button>(*o);
    Slider* slider = Enabled<Slider>(*o);
    ScrollView* scroll = Enabled<ScrollView>(*o);
    if (!pressTaken && (button || slider)) {
      pressTaken = true;
      h.button = button;
      if (!button) {
        h.slider = slider;
        dragTaken = true;
      }
    }
    if (!dragTaken && (slider || scroll)) {
      dragTaken = true;
      if (!slider) h.scroll = scroll;
    }
    if (o == &node.canvas->object()) break;
  }
  return h;
}

}  // namespace engine
