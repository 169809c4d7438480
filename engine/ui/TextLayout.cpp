/*
 * Turns styled runs into glyphs with pen positions inside a box. Decode flattens the runs into one
 * letter list, BreakLines cuts it into index ranges, and Arrange measures them. With bestFit both
 * steps repeat at a smaller scale until the text fits or the minimum size is reached. The last
 * pass walks the lines from the top down, with y growing upwards.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "engine/ui/FontLibrary.h"

namespace engine {
namespace {

// The run index lets placement look up colour and italics after the runs have been flattened.
struct Letter {
  uint32_t codepoint;
  int run;
  float size;
  bool bold;
};

/// Decodes UTF-8; a broken sequence reads as one U+FFFD.
void Decode(std::string_view text, int run, float size, bool bold, std::vector<Letter>& out) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // sequence. For C3 A9, extra is 1 and cp starts at 3, then (3 << 6) | 0x29 gives U+00E9.
    int extra = c < 0x80           ? 0
                : (c >> 5) == 0x6  ? 1
                : (c >> 4) == 0xE  ? 2
                : (c >> 3) == 0x1E ? 3
                                   : -1;
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool ok = extra >= 0;
    for (int k = 1; ok && k <= extra; ++k) {
      if (i + static_cast<size_t>(k) >= text.size()) {
        ok = false;
        break;
      }
      const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((n & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (n & 0x3F);
    }
    if (!ok) {
      out.push_back({0xFFFD, run, size, bold});
      // Skipping just one byte keeps a letter that cuts a sequence short: C3 41 reads as U+FFFD,
      // then 'A'.
      ++i;
      continue;
    }
    if (cp == '\t') cp = ' ';
    // Dropping '\r' makes "\r\n" a single line break.
    if (cp != '\r') out.push_back({cp, run, size, bold});
    i += static_cast<size_t>(extra) + 1;
  }
}

// The indices refer to the letter list the line was broken from; a maxSize of 0 marks a line
// without letters.
struct Line {
  size_t begin = 0, end = 0;  // letters [begin, end)
  float width = 0.0f;
  float maxSize = 0.0f;
};

float AdvanceOf(const FontLibrary& fonts, const Letter& l, const Letter* previous) {
  const Typeface* face = fonts.Face(l.bold);
  float a = face->Advance(l.codepoint) * l.size;
  // Kerning comes from one face's data, so a pair of mixed weights gets none.
  if (previous && previous->bold == l.bold && previous->codepoint != '\n')
    a += face->Kerning(previous->codepoint, l.codepoint) * l.size;
  return a;
}

/// Greedy word wrap; spaces at a break are dropped.
std::vector<Line> BreakLines(const FontLibrary& fonts, const std::vector<Letter>& letters,
                             float width, bool wrap, float baseSize) {
  std::vector<Line> lines;
  Line line;
  line.maxSize = 0.0f;
  // Resets begin to 0, so a caller that goes on must set it to the next line's first letter.
  auto finish = [&](size_t end) {
    line.end = end;
    lines.push_back(line);
    line = Line{};
  };
  size_t i = 0;
  line.begin = 0;
  while (i < letters.size()) {
    if (letters[i].codepoint == '\n') {
      finish(i);
      line.begin = ++i;
      continue;
    }
    // One word (or one run of spaces).
    const bool space = letters[i].codepoint == ' ';
    size_t j = i;
    float w = 0.0f, tallest = 0.0f;
    while (j < letters.size() && letters[j].codepoint != '\n' &&
           (letters[j].codepoint == ' ') == space) {
      w += AdvanceOf(fonts, letters[j], j > i ? &letters[j - 1] : nullptr);
      tallest = std::max(tallest, letters[j].size);
      ++j;
    }
    // A word that is alone on its line is never broken, so one wider than the box sticks out. The
    // small tolerance absorbs rounding in the summed widths.
    if (!space && wrap && line.end > line.begin && line.width + w > width + 1e-3f) {
      // Break before this word, leaving the spaces before it behind.
      size_t keep = line.end;
      float trimmed = line.width;
      while (keep > line.begin && letters[keep - 1].codepoint == ' ') {
        --keep;
        trimmed -= AdvanceOf(fonts, letters[keep], nullptr);
      }
      line.width = trimmed;
      finish(keep);
      line.begin = i;
    }
    if (line.end < line.begin) line.end = line.begin;
    line.width += w;
    line.maxSize = std::max(line.maxSize, tallest);
    line.end = j;
    i = j;
  }
  // The last line is stored even when empty: empty text makes one line, and a trailing '\n' adds a
  // blank one.
  finish(letters.size());
  // Blank lines take the base size, otherwise they would have no height.
  for (auto& l : lines)
    if (l.maxSize == 0.0f) l.maxSize = baseSize;
  return lines;
}

}  // namespace

TextLayoutResult TextLayout::Arrange(FontLibrary& fonts, const std::vector<TextRun>& runs,
                                     const TextLayoutSettings& s) {
  TextLayoutResult result;
  if (!fonts.available()) return result;
  // Line height and ascent come from the regular face even for bold letters, so weight does not
  // change the line spacing.
  const Typeface& metrics = *fonts.Face(false);
  const float boxW = std::max(0.0f, s.box.z), boxH = std::max(0.0f, s.box.w);

  std::vector<Letter> letters;
  std::vector<Line> lines;
  float fit = 1.0f, height = 0.0f, widest = 0.0f;
  // Letters carry their scaled size, so each pass decodes and breaks again. A size of 40 goes to
  // 36.8, then about 33.9; the loop stops before the label's size would drop below minFontSize,
  // even if the text still overflows.
  for (;;) {
    letters.clear();
    for (size_t r = 0; r < runs.size(); ++r) {
      const float size = (runs[r].size > 0.0f ? runs[r].size : s.fontSize) * fit;
      Decode(runs[r].text, static_cast<int>(r), size, runs[r].bold, letters);
    }
    lines = BreakLines(fonts, letters, boxW, s.wrap, s.fontSize * fit);
    height = 0.0f;
    widest = 0.0f;
    for (const auto& l : lines) {
      height += l.maxSize * metrics.lineHeight() * s.lineSpacing;
      widest = std::max(widest, l.width);
    }
    const bool fits = height <= boxH + 1e-3f && widest <= boxW + 1e-3f;
    if (!s.bestFit || fits || s.fontSize * fit * 0.92f < s.minFontSize) break;
    fit *= 0.92f;
  }
  result.fit = fit;
  result.lines = static_cast<int>(lines.size());
  result.extent = glm::vec2(widest, height);

  const float boxTop = s.box.y + boxH;
  float y = boxTop - (boxH - height) * (1.0f - VerticalFraction(s.alignment));
  for (const auto& line : lines) {
    const float lineHeight = line.maxSize * metrics.lineHeight() * s.lineSpacing;
    // Height added by lineSpacing is split evenly above and below: a natural height of 48 at 1.5
    // becomes 72, which lowers the baseline by 12.
    const float baseline = y - line.maxSize * metrics.ascent() -
                           (lineHeight - line.maxSize * metrics.lineHeight()) * 0.5f;
    float x = s.box.x + (boxW - line.width) * HorizontalFraction(s.alignment);
    for (size_t i = line.begin; i < line.end; ++i) {
      const Letter& l = letters[i];
      // The difference of the two advances is the kerning alone, which must move the pen before
      // the glyph is placed.
      x += i > line.begin ? AdvanceOf(fonts, l, &letters[i - 1]) - AdvanceOf(fonts, l, nullptr)
                          : 0.0f;
      const AtlasGlyph* glyph = fonts.Glyph(l.bold, l.codepoint);
      const TextRun& run = runs[static_cast<size_t>(l.run)];
      // Letters without a visible glyph place nothing but still advance the pen below.
      if (glyph && glyph->visible) {
        PlacedGlyph g;
        g.glyph = glyph;
        g.pen = glm::vec2(x, baseline);
        g.size = l.size;
        g.color = run.hasColor ? glm::vec4(glm::vec3(run.color), run.color.a * s.color.a) : s.color;
        g.bold = l.bold;
        g.italic = run.italic;
        result.glyphs.push_back(g);
      }
      x += AdvanceOf(fonts, l, nullptr);
    }
    y -= lineHeight;
  }
  return result;
}

}  // namespace engine
