#pragma once
// Where a rectangle of the interface sits on the screen: its own rectangle (in its own
// reference units, pivot at the origin) and the 2D transform from those units to pixels
// (origin bottom-left, y up).
#include <glm/glm.hpp>

namespace engine {

class RectTransform;

struct UiPlacement {
  /// Own units to screen pixels (translation, rotation, scale of the whole parent chain).
  glm::mat3 toScreen{1.0f};
  /// xMin, yMin, width, height in own units.
  glm::vec4 rect{0.0f};
  /// Where the pivot sits in the parent's own units (what layout mirrors into the Transform).
  glm::vec2 pivotInParent{0.0f};
  /// Own units to the parent's units (toScreen = parent's toScreen * local).
  glm::mat3 local{1.0f};

  /// The whole screen as a canvas of `scale` pixels per reference unit, pivot at its centre.
  static UiPlacement Root(glm::ivec2 screenPixels, float scale);
  /// The place of `child` inside this rectangle.
  UiPlacement Child(const RectTransform& child) const;

  /// Axis-aligned bounds of the placed corners in pixels: x0, y0, x1, y1.
  glm::vec4 ScreenBounds() const;
  glm::vec2 ToLocal(glm::vec2 screenPoint) const;
  glm::vec2 ToScreen(glm::vec2 localPoint) const;
  bool Contains(glm::vec2 screenPoint) const;
  glm::vec2 size() const { return {rect.z, rect.w}; }
  glm::vec2 center() const { return {rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f}; }
};

}  // namespace engine
