/*
 * Loads the faces once, at construction, and serves glyphs from one shared atlas. A path comes
 * from the constructor argument, else the environment variable, else the DejaVu directory. Without
 * a regular face the bold one is not even tried, so Face and Glyph give nullptr.
 */
#include "engine/ui/FontLibrary.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

std::filesystem::path FromSetting(const char* variable, const char* fallback) {
  // A variable set to an empty text counts as unset.
  if (const char* set = std::getenv(variable); set && *set) return set;
  return std::filesystem::path(kDejaVuDir) / fallback;
}

}  // namespace

std::filesystem::path FontLibrary::DefaultRegularPath() {
  return FromSetting("KESTREL_FONT", "DejaVuSans.ttf");
}

std::filesystem::path FontLibrary::DefaultBoldPath() {
  return FromSetting("KESTREL_FONT_BOLD", "DejaVuSans-Bold.ttf");
}

FontLibrary::FontLibrary(std::filesystem::path regular, std::filesystem::path bold) {
  if (regular.empty()) regular = DefaultRegularPath();
  if (bold.empty()) bold = DefaultBoldPath();
  std::string error;
  regular_ = Typeface::Load(regular, error);
  if (!regular_) {
    Log::EngineError("interface text is not drawn: " + error +
                     " (install fonts-dejavu-core or set KESTREL_FONT to a .ttf file)");
    return;
  }
  bold_ = Typeface::Load(bold, error);
  if (!bold_) Log::EngineWarning("no bold font (" + error + "); bold text is thickened instead");
}

FontLibrary::~FontLibrary() = default;

const Typeface* FontLibrary::Face(bool bold) const {
  return bold && bold_ ? bold_.get() : regular_.get();
}

const AtlasGlyph* FontLibrary::Glyph(bool bold, uint32_t codepoint) {
  const Typeface* face = Face(bold);
  if (!face) return nullptr;
  // Replaced before the atlas lookup, so missing letters share the entry of '?'. A missing space
  // would otherwise show as a question mark.
  if (!face->HasGlyph(codepoint) && codepoint != ' ') codepoint = '?';
  // When bold falls back to the regular face the id is 0, so both styles share entries.
  return atlas_.Get(*face, face == bold_.get() ? 1 : 0, codepoint);
}

}  // namespace engine
