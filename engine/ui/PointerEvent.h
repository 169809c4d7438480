#pragma once
// One step of a press or drag as interface controls see it.
#include <glm/glm.hpp>

namespace engine {

struct PointerEvent {
  /// -1 for the mouse, else the touch's id.
  int pointerId = -1;
  /// Screen pixels, origin bottom-left, y up.
  glm::vec2 position{0.0f};
  /// Movement since the previous step of this press, in pixels.
  glm::vec2 delta{0.0f};
  /// Where the press began.
  glm::vec2 pressPosition{0.0f};
};

}  // namespace engine
