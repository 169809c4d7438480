/*
 * Computes where interface rectangles land on the screen. Root places a whole canvas, Child
 * derives a nested rectangle from its parent by chaining matrices, and the remaining methods carry
 * points between own units and pixels through toScreen. A rect is measured from its own pivot, so
 * rotation and scale turn about that point.
 */
#include "engine/ui/UiPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

glm::mat3 Translation(glm::vec2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1.0f);
  return m;
}

glm::mat3 RotationScale(float radians, glm::vec2 s) {
  const float c = std::cos(radians), n = std::sin(radians);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
  m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
  return m;
}

}  // namespace

// For 1920x1080 at scale 2 the rect is (-480, -270, 960, 540), and x = -480 lands on pixel 960 -
// 960 = 0.
UiPlacement UiPlacement::Root(glm::ivec2 screenPixels, float scale) {
  UiPlacement p;
  const glm::vec2 screen(screenPixels);
  const float s = scale > 0.0f ? scale : 1.0f;
  p.toScreen = Translation(screen * 0.5f) * RotationScale(0.0f, glm::vec2(s));
  const glm::vec2 size = screen / s;
  p.rect = glm::vec4(-size * 0.5f, size);
  return p;
}

UiPlacement UiPlacement::Child(const RectTransform& child) const {
  const glm::vec2 origin(rect.x, rect.y);
  const glm::vec2 extent(rect.z, rect.w);
  const glm::vec2 anchorLow = origin + child.anchorMin * extent;
  const glm::vec2 anchorHigh = origin + child.anchorMax * extent;
  // sizeDelta adds to the span between the anchors: a parent 960 wide with anchors 0 and 1 and a
  // delta of -20 gives 940, while equal anchors give the delta itself.
  const glm::vec2 size = (child.anchorMax - child.anchorMin) * extent + child.sizeDelta;
  const glm::vec2 pivotAt =
      anchorLow + (anchorHigh - anchorLow) * child.pivot + child.resolvedAnchoredPosition();

  const Transform& t = child.transform();
  const glm::vec3 xAxis = t.localRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
  const float angle = std::atan2(xAxis.y, xAxis.x);
  const glm::vec2 scale(t.localScale());

  UiPlacement p;
  p.local = Translation(pivotAt) * RotationScale(angle, scale);
  p.toScreen = toScreen * p.local;
  p.rect = glm::vec4(-child.pivot * size, size);
  p.pivotInParent = pivotAt;
  return p;
}

glm::vec2 UiPlacement::ToScreen(glm::vec2 local) const {
  return glm::vec2(toScreen * glm::vec3(local, 1.0f));
}

glm::vec2 UiPlacement::ToLocal(glm::vec2 screenPoint) const {
  const float det = glm::determinant(toScreen);
  // Infinity fails the upper bounds in Contains, so such a rectangle takes no pointer.
  if (std::abs(det) < 1e-12f) return glm::vec2(INFINITY);  // scaled to nothing
  return glm::vec2(glm::inverse(toScreen) * glm::vec3(screenPoint, 1.0f));
}

glm::vec4 UiPlacement::ScreenBounds() const {
  const glm::vec2 corners[4] = {ToScreen({rect.x, rect.y}), ToScreen({rect.x + rect.z, rect.y}),
                                ToScreen({rect.x, rect.y + rect.w}),
                                ToScreen({rect.x + rect.z, rect.y + rect.w})};
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi};
}

bool UiPlacement::Contains(glm::vec2 screenPoint) const {
  const glm::vec2 p = ToLocal(screenPoint);
  // A negative sizeDelta can make the width negative: pivot 0.5 and width -100 give x = 50, sorted
  // here to -50..50.
  const float x0 = std::min(rect.x, rect.x + rect.z), x1 = std::max(rect.x, rect.x + rect.z);
  const float y0 = std::min(rect.y, rect.y + rect.w), y1 = std::max(rect.y, rect.y + rect.w);
  return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
}

}  // namespace engine
