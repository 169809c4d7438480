#pragma once
// The interface's fonts (regular and bold) and the atlas of their glyphs.
//
// The regular face is $KESTREL_FONT or DejaVu Sans from fonts-dejavu-core; the bold one
// $KESTREL_FONT_BOLD or DejaVu Sans Bold (the regular face drawn heavier when missing).
// With no usable font a clear error is logged once and labels are simply not drawn.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Typeface.h"

namespace engine {

class FontLibrary {
 public:
  /// Looks the fonts up now; `regular`/`bold` empty means the setting or the known path.
  explicit FontLibrary(std::filesystem::path regular = {}, std::filesystem::path bold = {});
  ~FontLibrary();

  bool available() const { return regular_ != nullptr; }
  /// The face for a style; bold falls back to regular.
  const Typeface* Face(bool bold) const;
  /// True when bold text must be thickened because no bold face was found.
  bool fakeBold() const { return !bold_; }
  const AtlasGlyph* Glyph(bool bold, uint32_t codepoint);
  GlyphAtlas& atlas() { return atlas_; }

  static std::filesystem::path DefaultRegularPath();
  static std::filesystem::path DefaultBoldPath();

 private:
  std::unique_ptr<Typeface> regular_;
  std::unique_ptr<Typeface> bold_;
  GlyphAtlas atlas_;
};

}  // namespace engine
