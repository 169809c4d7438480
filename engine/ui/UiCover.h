#pragma once
// Whether a laid-out interface hides everything drawn before it: an opaque plain rectangle
// over the whole screen (a full-screen advertisement, a loading screen), or a fade at its
// darkest. Then the 3D view under it need not be drawn.
#include <glm/glm.hpp>

namespace engine {

class UiLayout;

class UiCover {
 public:
  /// `fade` is the colour laid over everything last; `screen` the drawable's pixels.
  static bool CoversScreen(const UiLayout& layout, glm::vec4 fade, glm::ivec2 screen);
};

}  // namespace engine
