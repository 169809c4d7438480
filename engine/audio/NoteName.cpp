/*
 * Turns note text into MIDI numbers and MIDI numbers into equal-tempered frequencies, 12 steps to
 * the octave.
 */
#include "engine/audio/NoteName.h"

#include <cmath>

namespace engine {

std::optional<int> NoteName::Parse(std::string_view text) {
  if (text.size() < 2) return std::nullopt;
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  const char letter = text[0] >= 'a' && text[0] <= 'g' ? static_cast<char>(text[0] - 32) : text[0];
  if (letter < 'A' || letter > 'G') return std::nullopt;
  int note = kSemitones[letter - 'A'];
  size_t at = 1;
  if (text[at] == '#') {
    ++note;
    ++at;
  } else if (text[at] == 'b') {
    --note;
    ++at;
  }
  bool negative = false;
  if (at < text.size() && text[at] == '-') {
    negative = true;
    ++at;
  }
  // Exactly one digit must be left, so "C#" and "C10" are both refused.
  if (at + 1 != text.size() || text[at] < '0' || text[at] > '9') return std::nullopt;
  const int octave = (text[at] - '0') * (negative ? -1 : 1);
  // "Bb2" gives 11 - 1 = 10 for the note, then (2 + 1) * 12 + 10 = 46.
  return (octave + 1) * 12 + note;
}

double NoteName::Frequency(double midiNote) {
  return 440.0 * std::exp2((midiNote - 69.0) / 12.0);
}

}  // namespace engine
