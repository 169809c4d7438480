/*
 * Bakes a glyph on first request, copies it into a free spot and remembers the result under face
 * and codepoint. Place fills shelves from left to right and opens a new one below when the width
 * runs out. Entries are not removed, and the map keeps their addresses when it grows, so returned
 * pointers stay valid.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width * height), 0) {}

// One empty pixel separates neighbours. In a 1024 wide atlas a 30x40 glyph lands at (1, 1), the
// next at x 32, and the following shelf at y 42 if none was taller.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + 2 > width_ || h + 2 > height_) return false;
  if (shelfX_ + w + 1 > width_) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > height_) return false;
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const AtlasGlyph* GlyphAtlas::Get(const Typeface& face, int faceId, uint32_t codepoint) {
  const uint64_t key = (static_cast<uint64_t>(faceId) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  const GlyphBitmap bitmap = face.Bake(codepoint);
  AtlasGlyph glyph;
  glyph.advance = bitmap.advance;
  if (bitmap.width > 0 && bitmap.height > 0) {
    int x = 0, y = 0;
    if (!Place(bitmap.width, bitmap.height, x, y)) {
      if (!full_) Log::EngineWarning("the glyph atlas is full; some letters are not drawn");
      full_ = true;
      // The advance keeps the text's spacing, and the stored entry spares another bake and search
      // at each use.
      return &glyphs_.emplace(key, glyph).first->second;  // laid out, not drawn
    }
    for (int row = 0; row < bitmap.height; ++row)
      std::copy_n(bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row * bitmap.width),
                  bitmap.width,
                  pixels_.begin() + static_cast<std::ptrdiff_t>((y + row) * width_ + x));
    dirty_ = true;
    const float inv = 1.0f / Typeface::kBakeSize;
    glyph.uv = glm::vec4(static_cast<float>(x) / static_cast<float>(width_),
                         static_cast<float>(y) / static_cast<float>(height_),
                         static_cast<float>(x + bitmap.width) / static_cast<float>(width_),
                         static_cast<float>(y + bitmap.height) / static_cast<float>(height_));
    glyph.size = glm::vec2(bitmap.width, bitmap.height) * inv;
    // The sign flips because the glyph's offset has y up.
    glyph.offset =
        glm::vec2(static_cast<float>(bitmap.offsetX), -static_cast<float>(bitmap.offsetY)) * inv;
    glyph.visible = true;
  }
  return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace engine
