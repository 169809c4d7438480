/*
 * Converts between float colours and four bytes per texel; x and y must lie inside the picture.
 */
#include "engine/render/TextureImage.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TextureImage::Set(int x, int y, const glm::vec4& value) {
  const size_t at =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  // Clamped, then rounded to nearest: 0.5 is stored as 128 and reads back as about 0.502.
  for (int c = 0; c < 4; ++c)
    rgba[at + static_cast<size_t>(c)] =
        static_cast<uint8_t>(std::lround(std::clamp(value[c], 0.0f, 1.0f) * 255.0f));
}

glm::vec4 TextureImage::Get(int x, int y) const {
  const size_t at =
      (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  return glm::vec4(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]) / 255.0f;
}

}  // namespace engine
