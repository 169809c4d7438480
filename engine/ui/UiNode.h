#pragma once
// One placed object of a laid-out interface, in drawing order (later = on top).
#include <glm/glm.hpp>

#include "engine/ui/UiPlacement.h"

namespace engine {

class Object;
class Canvas;

struct UiNode {
  enum class Kind {
    Element,   ///< the object's own graphics and controls
    Backdrop,  ///< the dimmed screen behind an open popup (drawn before the popup)
  };
  Kind kind = Kind::Element;
  Object* object = nullptr;
  const Canvas* canvas = nullptr;
  /// Where layout put it (hit tests).
  UiPlacement placement;
  /// Own units to pixels as drawn (a pressed button shrinks with its subtree).
  glm::mat3 visual{1.0f};
  /// Visible part of the screen, pixels: x0, y0, x1, y1 (scroll views clip their content).
  glm::vec4 clip{0.0f};
  /// Colour multiplier and grey-out (0..1) from enclosing buttons.
  glm::vec4 tint{1.0f};
  float grey = 0.0f;
  /// Pixels per reference unit of its canvas.
  float scale = 1.0f;
  /// Takes the pointer (an image, a control, a backdrop).
  bool blocks = false;
  /// Index just past the last node of this object's subtree.
  size_t subtreeEnd = 0;

  bool ClipContains(glm::vec2 p) const {
    return p.x >= clip.x && p.y >= clip.y && p.x <= clip.z && p.y <= clip.w;
  }
};

}  // namespace engine
