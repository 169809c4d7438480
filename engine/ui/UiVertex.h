#pragma once
// One corner of an interface quad as the interface shader reads it.
#include <glm/glm.hpp>

namespace engine {

/// What a quad draws (the shader's `kind`).
enum class UiQuadKind : int {
  RoundedRect = 0,
  Ellipse = 1,
  Star = 2,
  Glow = 3,
  Ring = 4,
  Glyph = 5,
};

struct UiVertex {
  glm::vec2 position{0.0f};  ///< screen pixels
  /// Shapes: the point relative to the shape's centre, own units. Glyphs: atlas coordinates.
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};  ///< straight alpha
  /// Shapes: half width, half height, corner radius, kind. Glyphs: 0, 0, 0, kind.
  glm::vec4 shape{0.0f};
  /// Shapes: edge softness (own units), fill method (-1 none, 0 horizontal, 1 vertical,
  /// 2 radial), fill amount, ring thickness. Glyphs: edge smoothing, threshold.
  glm::vec4 extra{0.0f};
  /// Visible screen rectangle: x0, y0, x1, y1 pixels.
  glm::vec4 clip{0.0f};
};

}  // namespace engine
