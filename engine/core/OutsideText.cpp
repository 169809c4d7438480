/*
 * Rewrites bytes of unknown origin as printable text in a single pass. Utf8Length decides whether
 * a byte of 0x80 or more starts a sequence to copy whole; if not, that one byte is escaped and the
 * next is tried afresh. Escape and Quote share EscapeWith and differ in how they treat quote
 * marks.
 */
#include "engine/core/OutsideText.h"

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence starting at `i`, or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  size_t length = 0;
  unsigned min = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  // Strips the length bits of the lead: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. C3 A9
  // gives 3, then (3 << 6) | 0x29 = 0xE9.
  unsigned code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 decodes to 0, below 0x800), surrogates (ED A0 80 is 0xD800)
  // and codes past the Unicode range.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string EscapeWith(std::string_view text, size_t limit, bool quoteMarks) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < text.size();) {
    // Tested only while input remains, so a text of exactly `limit` characters gets no dots. An
    // escape counts as one character, so the result can be longer than `limit`.
    if (shown == limit) {
      out += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(text[i]);
    ++shown;
    if (c >= 0x80) {
      if (const size_t n = Utf8Length(text, i)) {
        out.append(text.substr(i, n));
        i += n;
        continue;
      }
    }
    ++i;
    switch (c) {
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '"':
        out += quoteMarks ? "\\\"" : "\"";
        continue;
      default:
        break;
    }
    if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string OutsideText::Escape(std::string_view text, size_t limit) {
  return EscapeWith(text, limit, false);
}

std::string OutsideText::Quote(std::string_view text, size_t limit) {
  return "\"" + EscapeWith(text, limit, true) + "\"";
}

}  // namespace engine
