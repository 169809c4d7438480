/*
 * Scans markup once from left to right, collecting plain characters in a pending string and
 * keeping a list of open tags. When a tag opens or closes, the pending text is flushed as a run
 * styled by the tags open until then. ReadTag decides what counts as a tag; what it refuses is
 * copied as text, so malformed markup never fails.
 */
#include "engine/ui/RichTextMarkup.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/ui/EnumNames.h"

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Color, Size };

struct OpenTag {
  TagKind kind;
  glm::vec4 color{1.0f};
  float size = 0.0f;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  glm::vec4 color;
};

constexpr NamedColor kNamedColors[] = {
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 0.92f, 0.016f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
};

bool ParseSize(std::string_view text, float& size) {
  if (!text.empty() && text.back() == '%') return false;
  float v = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a finite number above zero: "12px" stops short of the end and is
  // refused.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v <= 0.0f)
    return false;
  size = v;
  return true;
}

/// Reads the tag that starts at markup[at] ('<'); false when it is not a tag we know.
bool ReadTag(std::string_view markup, size_t at, size_t& length, bool& closing, OpenTag& tag) {
  const size_t close = markup.find('>', at + 1);
  if (close == std::string_view::npos) return false;
  std::string_view body = markup.substr(at + 1, close - at - 1);
  length = close - at + 1;
  closing = !body.empty() && body.front() == '/';
  if (closing) body.remove_prefix(1);
  std::string_view name = body, value;
  const size_t eq = body.find('=');
  if (eq != std::string_view::npos) {
    name = body.substr(0, eq);
    value = body.substr(eq + 1);
    // Strips one pair of matching quotes, so a size written as "20" in quotes reads as 20.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
  }
  // A closing tag that carries a value is not a tag and stays as text.
  if (closing && eq != std::string_view::npos) return false;
  if (detail::SameWord(name, "b")) {
    tag.kind = TagKind::Bold;
    return eq == std::string_view::npos;
  }
  if (detail::SameWord(name, "i")) {
    tag.kind = TagKind::Italic;
    return eq == std::string_view::npos;
  }
  if (detail::SameWord(name, "color")) {
    tag.kind = TagKind::Color;
    // A closing tag has no value to read, so only an opening one must name a valid colour.
    return closing || RichTextMarkup::ParseColor(value, tag.color);
  }
  if (detail::SameWord(name, "size")) {
    tag.kind = TagKind::Size;
    return closing || ParseSize(value, tag.size);
  }
  return false;
}

// Goes from the outermost tag to the innermost, so with size 20 around size 30 the inner 30 wins.
// Bold and italic simply add up.
TextRun StyleOf(const std::vector<OpenTag>& open) {
  TextRun run;
  for (const auto& t : open) {
    switch (t.kind) {
      case TagKind::Bold:
        run.bold = true;
        break;
      case TagKind::Italic:
        run.italic = true;
        break;
      case TagKind::Color:
        run.hasColor = true;
        run.color = t.color;
        break;
      case TagKind::Size:
        run.size = t.size;
        break;
    }
  }
  return run;
}

}  // namespace

bool RichTextMarkup::ParseColor(std::string_view text, glm::vec4& color) {
  if (!text.empty() && text.front() == '#') {
    const std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
      if (HexDigit(c) < 0) return false;
    glm::vec4 out(1.0f);
    if (hex.size() == 3) {
      // One digit times 17 equals that digit doubled: in "#f80", 8 becomes 136, the same as hex
      // 88, or about 0.533.
      for (int i = 0; i < 3; ++i) out[i] = static_cast<float>(HexDigit(hex[i]) * 17) / 255.0f;
    } else {
      // Six digits fill three channels and leave alpha at 1; eight also set alpha, where 80 gives
      // 128 / 255, about 0.502.
      for (size_t i = 0; i < hex.size() / 2; ++i)
        out[static_cast<int>(i)] =
            static_cast<float>(HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1])) / 255.0f;
    }
    color = out;
    return true;
  }
  for (const auto& named : kNamedColors)
    if (detail::SameWord(text, named.name)) {
      color = named.color;
      return true;
    }
  return false;
}

std::vector<TextRun> RichTextMarkup::Parse(std::string_view markup) {
  std::vector<TextRun> runs;
  std::vector<OpenTag> open;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    TextRun run = StyleOf(open);
    // Joins neighbours of equal style: an empty bold pair between "a" and "b" yields one run "ab",
    // not two.
    if (!runs.empty() && runs.back().SameStyle(run)) {
      runs.back().text += pending;
    } else {
      run.text = std::move(pending);
      runs.push_back(std::move(run));
    }
    // The string may have been moved from, so it is cleared to a known empty state before reuse.
    pending.clear();
  };
  for (size_t i = 0; i < markup.size();) {
    size_t length = 0;
    bool closing = false;
    OpenTag tag{TagKind::Bold};
    if (markup[i] == '<' && ReadTag(markup, i, length, closing, tag)) {
      if (!closing) {
        flush();
        open.push_back(tag);
        i += length;
        continue;
      }
      // A closing tag with nothing of its kind open is shown as it is written.
      for (size_t k = open.size(); k-- > 0;) {
        if (open[k].kind != tag.kind) continue;
        flush();
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
        // Zero marks that a match was found; a length from ReadTag is at least 2.
        length = 0;
        break;
      }
      if (length == 0) {
        i = markup.find('>', i) + 1;
        continue;
      }
    }
    // Also takes the '<' of a refused or unmatched tag; its remaining characters follow one by
    // one.
    pending += markup[i];
    ++i;
  }
  flush();
  return runs;
}

std::string RichTextMarkup::PlainText(std::string_view markup) {
  std::string text;
  for (const auto& run : Parse(markup)) text += run.text;
  return text;
}

}  // namespace engine
