/*
 * Opens a font file and answers metric and glyph queries through stb_truetype. Load maps the file,
 * or reads it where mapping fails, then parses it and stores the vertical metrics in ems. The
 * parsed font points into those bytes, so the object keeps them for its whole life. Bake turns one
 * glyph into a distance-field bitmap.
 */
#include "engine/ui/Typeface.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace engine {

// Defined here so that the header need not include stb_truetype.
struct Typeface::Info {
  stbtt_fontinfo font{};
};

Typeface::~Typeface() {
  // Bytes held in owned_ free themselves; a mapping must be released by hand, also when Load gives
  // up halfway.
  if (mapped_) munmap(const_cast<unsigned char*>(data_), size_);
}

std::unique_ptr<Typeface> Typeface::Load(const std::filesystem::path& file, std::string& error) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  // Opening a directory for reading succeeds, so the file type is checked as well.
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (fd >= 0) close(fd);
    error = "no font file at " + file.string();
    return nullptr;
  }
  std::unique_ptr<Typeface> face(new Typeface());
  // Mapping zero bytes is an error; an empty file keeps size_ at 0 and is refused further down.
  if (status.st_size > 0) {
    void* mapped =
        mmap(nullptr, static_cast<size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped != MAP_FAILED) {
      face->data_ = static_cast<const unsigned char*>(mapped);
      face->size_ = static_cast<size_t>(status.st_size);
      face->mapped_ = true;
    } else {
      // A file system that cannot map: read it whole instead.
      face->owned_.resize(static_cast<size_t>(status.st_size));
      size_t done = 0;
      while (done < face->owned_.size()) {
        // pread may return less than asked, so the loop continues from where it stopped until the
        // end or an error.
        const ssize_t n = pread(fd, face->owned_.data() + done, face->owned_.size() - done,
                                static_cast<off_t>(done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      face->owned_.resize(done);
      face->data_ = face->owned_.data();
      face->size_ = done;
    }
  }
  // A mapping stays valid after its descriptor is closed.
  close(fd);
  face->info_ = std::make_unique<Info>();
  // The lookup reads the file's header, so data too short to hold one is refused first.
  const int offset = face->size_ >= 12 ? stbtt_GetFontOffsetForIndex(face->data_, 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&face->info_->font, face->data_, offset)) {
    error = file.string() + " is not a TrueType font";
    return nullptr;
  }
  // One em is mapped to one pixel, so this factor turns font units into ems: at 2048 units per em,
  // an advance of 1024 becomes 0.5.
  face->emScale_ = stbtt_ScaleForMappingEmToPixels(&face->info_->font, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&face->info_->font, &ascent, &descent, &gap);
  face->ascent_ = static_cast<float>(ascent) * face->emScale_;
  face->descent_ = static_cast<float>(descent) * face->emScale_;
  face->lineGap_ = static_cast<float>(gap) * face->emScale_;
  return face;
}

float Typeface::Advance(uint32_t codepoint) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
  return static_cast<float>(advance) * emScale_;
}

float Typeface::Kerning(uint32_t left, uint32_t right) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         emScale_;
}

bool Typeface::HasGlyph(uint32_t codepoint) const {
  // Index 0 is the font's missing-glyph entry.
  return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

GlyphBitmap Typeface::Bake(uint32_t codepoint) const {
  GlyphBitmap glyph;
  glyph.advance = Advance(codepoint);
  const float scale = emScale_ * kBakeSize;
  int w = 0, h = 0, x = 0, y = 0;
  // The result is null for a glyph without an outline, such as a space; the bitmap then stays
  // empty but keeps its advance. Values fall by 16 per pixel from 128, reaching 0 at the 8 pixels
  // of padding.
  unsigned char* sdf = stbtt_GetCodepointSDF(&info_->font, scale, static_cast<int>(codepoint),
                                             kPadding, 128, kDistanceScale, &w, &h, &x, &y);
  if (sdf) {
    glyph.width = w;
    glyph.height = h;
    glyph.offsetX = x;
    glyph.offsetY = y;
    glyph.pixels.assign(sdf, sdf + static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_FreeSDF(sdf, nullptr);
  }
  return glyph;
}

}  // namespace engine
