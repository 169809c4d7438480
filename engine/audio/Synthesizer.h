#pragma once
// Renders clips from small descriptions (content/audio/<name>.json): instruments playing
// note patterns at a tempo. The same description always renders the same samples.
//
//   { "tempo": 128, "transpose": 0, "volume": 0.8,
//     "instruments": { "lead": { "wave": "square", ... }, "kick": { ... } },
//     "patterns": { "verse": "E5 - G5 . | A5 - - . ", "beat": "x . o . x . o ." },
//     "tracks": [
//       { "instrument": "lead", "step": 0.5, "sequence": ["verse", "verse+5"] },
//       { "instrument": "kick", "notes": "x . . .", "repeat": 16 } ] }
//
// A pattern is a line of steps, each `step` beats long (default 0.5): a note name ("C4",
// "F#3", "Bb2") or a chord ("C4,E4,G4"), "x" (a hit at the instrument's own note), "o" (a
// softer hit), "." (rest) or "-" (hold the previous note one step longer); "|" is a bar
// line and is skipped. A sequence plays patterns one after another; "name+5" plays one
// transposed by 5 semitones. Tracks may also set "start" (beats), "repeat", "transpose"
// and "volume". Optional top-level keys: "sampleRate" (44100), "length" and "tail"
// (seconds), "normalize" (true: the loudest sample is `volume`).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRenderer.h"

namespace engine {

class Synthesizer {
 public:
  /// The clip with all its samples made and held, or nullptr with `error` set to
  /// " at <place>: problem".
  static std::shared_ptr<AudioClip> Render(const nlohmann::json& description, std::string name,
                                           std::string& error);
  /// Checks the description at once; the clip knows its length now, and makes its samples
  /// as they are read (the same samples Render() gives), none before.
  static std::shared_ptr<AudioClip> RenderLater(const nlohmann::json& description, std::string name,
                                                std::string& error);

 private:
  struct Score;
  static std::shared_ptr<const Score> Read(const nlohmann::json& description, std::string& error);
  /// The score's notes laid out in frames.
  static SynthRenderer Arrange(const Score& score);
};

}  // namespace engine
