#pragma once
// One instrument of the synthesizer: an oscillator with an envelope and filters per note,
// and an echo over everything the instrument plays.
//
// Description (every key optional):
//   { "wave": "sine" | "square" | "saw" | "triangle" | "noise", "duty": 0.5,
//     "attack": 0.005, "decay": 0.1, "sustain": 0.7, "release": 0.1,   (seconds; sustain 0..1)
//     "volume": 0.5, "pan": 0 (-1 left .. 1 right), "noise": 0 (noise mixed in, 0..1),
//     "detune": 0 (cents, a second oscillator), "vibrato": 0 (semitones), "vibratoRate": 5,
//     "sweep": 0 (octaves above the note at the start, falling), "sweepTime": 0.05,
//     "lowpass": 0, "highpass": 0 (Hz, 0 = off), "note": "C4" (pitch of drum hits "x"),
//     "echo": { "delay": 0.75 (beats), "feedback": 0.3, "mix": 0.3 } }
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ContentReader.h"

namespace engine {

class SynthInstrument {
 public:
  enum class Wave { Sine, Square, Saw, Triangle, Noise };

  /// Reads a description; nothing when it is bad (the reader holds the problem).
  static std::optional<SynthInstrument> Parse(const ContentReader& description);

  /// Adds one note starting at frame `start` to `out` (mono, or interleaved stereo panned
  /// by `pan`), which holds the frames [from, to) and only those: held for `holdSeconds`,
  /// then released. Every frame comes out the same whatever the window. `seed` makes the
  /// note's noise repeatable.
  void RenderNote(float* out, int channels, int64_t start, int64_t from, int64_t to,
                  double frequency, double holdSeconds, float velocity, uint32_t seed,
                  int sampleRate) const;
  /// Frames a note held for `holdSeconds` sounds, release included.
  int64_t NoteFrames(double holdSeconds, int sampleRate) const;
  /// Echo needs the instrument's own sound apart: its notes go to a mono bus first.
  bool hasEcho() const;
  void ApplyEcho(std::vector<float>& bus, int sampleRate, double secondsPerBeat) const;
  /// How long a note sounds after it is let go (release and echo), seconds.
  double TailSeconds(double secondsPerBeat) const;

  Wave wave = Wave::Sine;
  float duty = 0.5f;
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.7f;
  float release = 0.1f;
  float volume = 0.5f;
  float pan = 0.0f;
  float noise = 0.0f;
  float detune = 0.0f;
  float vibrato = 0.0f;
  float vibratoRate = 5.0f;
  float sweep = 0.0f;
  float sweepTime = 0.05f;
  float lowpass = 0.0f;
  float highpass = 0.0f;
  int note = 60;
  float echoDelay = 0.0f;
  float echoFeedback = 0.0f;
  float echoMix = 0.0f;

 private:
  struct Envelope;
  float LevelAt(double t) const;
  double Sounding(double holdSeconds) const;
  template <Wave W>
  void RenderVoice(float* out, int channels, int64_t from, int64_t to, double inc,
                   const Envelope& env, float gain, uint32_t seed, int sampleRate) const;
};

}  // namespace engine
