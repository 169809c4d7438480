#pragma once
// One TrueType font file: its metrics and its glyphs as signed-distance bitmaps.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A glyph's distance field, baked at Typeface::kBakeSize pixels per em.
struct GlyphBitmap {
  int width = 0, height = 0;
  /// From the pen on the baseline to the bitmap's top-left corner, pixels, y down.
  int offsetX = 0, offsetY = 0;
  /// Pen advance in ems.
  float advance = 0.0f;
  std::vector<uint8_t> pixels;  ///< 128 on the outline, more inside
};

class Typeface {
 public:
  static constexpr float kBakeSize = 48.0f;
  static constexpr int kPadding = 8;
  /// Distance-field value change per pixel of distance at the bake size.
  static constexpr float kDistanceScale = 128.0f / kPadding;

  /// The font, or nullptr with `error` when the file is missing or not a font.
  static std::unique_ptr<Typeface> Load(const std::filesystem::path& file, std::string& error);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

  /// Metrics in ems (multiply by the font size).
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }  ///< negative
  float lineGap() const { return lineGap_; }
  float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  float Advance(uint32_t codepoint) const;
  float Kerning(uint32_t left, uint32_t right) const;
  bool HasGlyph(uint32_t codepoint) const;
  GlyphBitmap Bake(uint32_t codepoint) const;

 private:
  Typeface() = default;
  struct Info;
  // The file mapped, not read: only the tables and outlines used become resident.
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
  std::vector<unsigned char> owned_;  // the file's bytes where it cannot be mapped
  std::unique_ptr<Info> info_;
  float emScale_ = 1.0f;  // font units to ems
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
};

}  // namespace engine
