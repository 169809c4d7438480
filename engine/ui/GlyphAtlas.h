#pragma once
// One greyscale texture holding baked glyphs, packed in shelves as they are first needed.
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/ui/Typeface.h"

namespace engine {

struct AtlasGlyph {
  /// Texture coordinates of the bitmap: u0, v0 (top-left), u1, v1.
  glm::vec4 uv{0.0f};
  /// Bitmap size and offset from the pen, in ems (y up: top is offset.y).
  glm::vec2 size{0.0f};
  glm::vec2 offset{0.0f};
  float advance = 0.0f;
  bool visible = false;  ///< false for blanks (space)
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int width = 1024, int height = 1024);

  /// The glyph of `codepoint` in `face` (`faceId` tells faces apart), baked on first use;
  /// nullptr when the atlas is full.
  const AtlasGlyph* Get(const Typeface& face, int faceId, uint32_t codepoint);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Changed since the last MarkUploaded (the texture needs sending again).
  bool dirty() const { return dirty_; }
  void MarkUploaded() { dirty_ = false; }

 private:
  bool Place(int w, int h, int& x, int& y);

  int width_, height_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  bool dirty_ = true;
  bool full_ = false;
};

}  // namespace engine
