#pragma once
// Note names as written in song descriptions: letter, optional sharp (#) or flat (b),
// octave ("C4" is middle C, "A4" is 440 Hz, "F#3", "Bb2").
#include <optional>
#include <string_view>

namespace engine {

class NoteName {
 public:
  /// The MIDI note number (C4 = 60), or nothing for text that is not a note name.
  static std::optional<int> Parse(std::string_view text);
  /// Frequency in Hz of a (possibly fractional) MIDI note number.
  static double Frequency(double midiNote);
};

}  // namespace engine
