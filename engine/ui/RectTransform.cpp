/*
 * Keeps anchoredPosition and the Transform's local position in step, and answers geometry queries
 * by asking Canvas for the placement on each call. mirrored_ is the local position last accounted
 * for; a difference from it is a move made by code.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::OnCreate() {
  // Whatever the scene wrote as position is not a move: the rect fields place it.
  mirrored_ = glm::vec2(transform().localPosition());
  mirrorValid_ = true;
}

glm::vec2 RectTransform::resolvedAnchoredPosition() const {
  if (!mirrorValid_) return anchoredPosition;
  // With mirrored_ at x = 10, a local x of 15 and an anchored x of 100, the result is 105.
  return anchoredPosition + (glm::vec2(transform().localPosition()) - mirrored_);
}

void RectTransform::CommitPlacement(glm::vec2 pivotInParent) {
  // Must come before the local position is overwritten, or a move made since the last layout would
  // be lost.
  anchoredPosition = resolvedAnchoredPosition();
  const glm::vec3 local = transform().localPosition();
  if (local.x != pivotInParent.x || local.y != pivotInParent.y)
    transform().SetLocalPosition(glm::vec3(pivotInParent, local.z));
  mirrored_ = pivotInParent;
  mirrorValid_ = true;
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  sizeDelta = glm::vec2(0.0f);
  anchoredPosition = glm::vec2(0.0f);
  // Takes the current local position as the new baseline, so an earlier move does not shift the
  // stretched rectangle.
  if (mirrorValid_) mirrored_ = glm::vec2(transform().localPosition());
}

UiPlacement RectTransform::placement() const {
  return Canvas::PlacementOf(object());
}

glm::vec4 RectTransform::screenRect() const {
  return placement().ScreenBounds();
}

glm::vec4 RectTransform::rect() const {
  return placement().rect;
}

glm::vec2 RectTransform::size() const {
  return placement().size();
}

}  // namespace engine
