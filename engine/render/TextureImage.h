#pragma once
// An RGBA8 picture in memory, rows from the bottom up (as OpenGL reads them).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace engine {

struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  TextureImage() = default;
  TextureImage(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w * h * 4), 255) {}

  /// Values 0..1; alpha is the tint mask of generated textures.
  void Set(int x, int y, const glm::vec4& value);
  glm::vec4 Get(int x, int y) const;
};

}  // namespace engine
