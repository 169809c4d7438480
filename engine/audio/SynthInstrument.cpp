/*
 * Reads a synthesised instrument's settings from content and renders its notes by adding them into
 * a float buffer. RenderNote converts seconds into an envelope counted in frames and picks the
 * RenderVoice instance for the wave, which runs oscillators, noise, envelope and filters sample by
 * sample. A note is computed from its own start even when only a later window of it is written, so
 * adjoining windows join without a seam. ApplyEcho works on a whole bus instead of single notes,
 * and TailSeconds tells how long release and echoes go on.
 */
#include "engine/audio/SynthInstrument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/NoteName.h"

namespace engine {
namespace {

constexpr int kTableSize = 4096;
constexpr const char* kNoteProblem = "expected a note name such as \"C2\"";

// Built once, on the first call. The extra last entry closes the cycle, so that Sine can read
// entry i + 1 without wrapping.
const std::array<float, kTableSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i)
      t[static_cast<size_t>(i)] =
          static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
    return t;
  }();
  return table;
}

// The phase must lie in [0, 1); at 1 the second read would fall outside the table. Phase 0.1 gives
// x = 409.6, which blends entries 409 and 410 with weight 0.6 on the latter.
float Sine(const std::array<float, kTableSize + 1>& table, double phase) {
  const double x = phase * kTableSize;
  const auto i = static_cast<int>(x);
  const float f = static_cast<float>(x - i);
  return table[static_cast<size_t>(i)] +
         (table[static_cast<size_t>(i) + 1] - table[static_cast<size_t>(i)]) * f;
}

// Smooths the jump of a square or saw wave over one sample, which removes most aliasing.
float Blep(double t, double dt) {
  // Just after the jump the correction rises from -1 to 0 as -(1 - t)². With dt 0.01 and phase
  // 0.005, t becomes 0.5 and the result is -0.25.
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  // Just before the jump it grows from 0 to 1, so the two sides meet halfway.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0.0f;
}

// The share of the remaining distance to its input that a filter covers in each sample: about
// 0.133 for 1000 Hz at 44100 Hz.
float OnePole(float cutoff, double rate) {
  return static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate));
}

// A xorshift generator scaled to -1 .. 1. The same state gives the same noise again, and a state
// of zero would never leave zero.
struct NoiseSource {
  uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

}  // namespace

std::optional<SynthInstrument> SynthInstrument::Parse(const ContentReader& d) {
  using Range = ContentReader::Range;
  if (!d.ExpectObject("expected an instrument description { \"wave\": ... }")) return std::nullopt;
  d.AllowedKeys({"wave", "duty", "attack", "decay", "sustain", "release", "volume", "pan", "noise",
                 "detune", "vibrato", "vibratoRate", "sweep", "sweepTime", "lowpass", "highpass",
                 "note", "echo"});
  SynthInstrument s;
  d.Choice("wave", s.wave,
           {{"sine", Wave::Sine},
            {"square", Wave::Square},
            {"saw", Wave::Saw},
            {"triangle", Wave::Triangle},
            {"noise", Wave::Noise}},
           "expected \"sine\", \"square\", \"saw\", \"triangle\" or \"noise\"");
  d.Number("duty", s.duty, Range::Between(0.01, 0.99));
  d.Number("attack", s.attack, Range::Between(0.0, 10.0));
  d.Number("decay", s.decay, Range::Between(0.0, 10.0));
  d.Number("sustain", s.sustain, Range::Between(0.0, 1.0));
  d.Number("release", s.release, Range::Between(0.0, 10.0));
  d.Number("volume", s.volume, Range::Between(0.0, 4.0));
  d.Number("pan", s.pan, Range::Between(-1.0, 1.0));
  d.Number("noise", s.noise, Range::Between(0.0, 1.0));
  d.Number("detune", s.detune, Range::Between(-100.0, 100.0));
  d.Number("vibrato", s.vibrato, Range::Between(0.0, 2.0));
  d.Number("vibratoRate", s.vibratoRate, Range::Between(0.0, 30.0));
  d.Number("sweep", s.sweep, Range::Between(-8.0, 8.0));
  // The lower bound keeps the division by sweepTime in RenderVoice finite.
  d.Number("sweepTime", s.sweepTime, Range::Between(0.001, 10.0));
  d.Number("lowpass", s.lowpass, Range::Between(0.0, 20000.0));
  d.Number("highpass", s.highpass, Range::Between(0.0, 20000.0));
  std::string note;
  // Without the Has test, an absent note would be parsed as empty text and reported as a problem.
  if (d.Text("note", note, kNoteProblem) && d.Has("note")) {
    if (const auto midi = NoteName::Parse(note))
      s.note = *midi;
    else
      d.Member("note").Problem(kNoteProblem);
  }
  if (const ContentReader echo = d.Member("echo"); echo.present()) {
    if (echo.ExpectObject("expected { \"delay\": beats, \"feedback\": 0.3, \"mix\": 0.3 }")) {
      echo.Number("delay", s.echoDelay, Range::Between(0.0, 16.0));
      // Staying below 1 makes the echoes die away and keeps the logarithm in TailSeconds from
      // being zero.
      echo.Number("feedback", s.echoFeedback, Range::Between(0.0, 0.95));
      echo.Number("mix", s.echoMix, Range::Between(0.0, 1.0));
    }
  }
  // No single field above returns early, so the whole description is gone through before this
  // decides.
  if (!d.ok()) return std::nullopt;
  return s;
}

// A linear attack, then a quadratic decay to the sustain level. With attack 0.1, decay 0.2 and
// sustain 0.5, time 0.2 gives x = 0.5 and level 0.625. A zero attack or decay fails its comparison
// before it could divide.
float SynthInstrument::LevelAt(double t) const {
  if (t < attack) return static_cast<float>(t / attack);
  if (t < attack + decay) {
    const double x = 1.0 - (t - attack) / decay;
    return static_cast<float>(sustain + (1.0 - sustain) * x * x);
  }
  return sustain;
}

double SynthInstrument::TailSeconds(double secondsPerBeat) const {
  double tail = release;
  if (echoDelay > 0.0f && echoMix > 0.0f) {
    // Echoes until they fall below about 1 %.
    const double repeats =
        echoFeedback > 0.0f ? std::ceil(std::log(0.01) / std::log(echoFeedback)) : 1.0;
    // Feedback 0.5 needs 7 repeats to fall below 1 %; 0.95 would need 90, so the count is capped
    // at 8.
    tail += echoDelay * secondsPerBeat * std::min(repeats, 8.0);
  }
  return tail;
}

namespace {

// One oscillator value at `phase` for wave W; `step` is the phase step of this sample.
template <SynthInstrument::Wave W>
float Wave(const std::array<float, kTableSize + 1>& table, double phase, double step, float duty) {
  using enum SynthInstrument::Wave;
  if constexpr (W == Sine) {
    return engine::Sine(table, phase);
  } else if constexpr (W == Square) {
    // q is the phase measured from the falling edge at `duty`, so the second Blep, with opposite
    // sign, smooths that edge as the first does the rising one.
    double q = phase + 1.0 - duty;
    if (q >= 1.0) q -= 1.0;
    return (phase < duty ? 1.0f : -1.0f) + Blep(phase, step) - Blep(q, step);
  } else if constexpr (W == Saw) {
    return static_cast<float>(2.0 * phase - 1.0) - Blep(phase, step);
  } else if constexpr (W == Triangle) {
    // A triangle has corners but no jumps, so it needs no Blep.
    return static_cast<float>(4.0 * std::abs(phase - 0.5) - 1.0);
  } else {
    return 0.0f;
  }
}

}  // namespace

// Where the envelope's parts end, in frames from the note's start, and their slopes.
struct SynthInstrument::Envelope {
  // holdEnd may come before attackEnd or decayEnd when a note is let go early; the loops in
  // RenderVoice therefore stop at whichever is first.
  int64_t attackEnd, decayEnd, holdEnd, end;
  float attackStep, decayScale, sustain, releaseFrom, releaseStep;
};

// The wave is a template parameter so that it is not chosen again for each sample. `out` points at
// the place of frame `from`, `to` is exclusive, and samples are added to what is there.
template <SynthInstrument::Wave W>
void SynthInstrument::RenderVoice(float* out, int channels, int64_t from, int64_t to, double inc,
                                  const Envelope& env, float gain, uint32_t seed,
                                  int sampleRate) const {
  const auto& table = SineTable();
  const double rate = sampleRate;
  NoiseSource random{seed * 2654435761u + 0x9E3779B9u};
  if (random.state == 0) random.state = 1;
  const bool twin = detune != 0.0f;
  // Detune is in cents, 1200 to the octave: 100 raises the second oscillator by a semitone, a
  // factor of about 1.059.
  const double inc2 = inc * std::exp2(detune / 1200.0);
  // The sweep starts `sweep` octaves away and shrinks exponentially, with about 37 % left after
  // sweepTime seconds.
  const double sweepDecay = std::exp(-1.0 / (sweepTime * rate));
  double sweepLeft = 1.0;
  // Semitones become the natural logarithm of a pitch ratio, as the series in the sample step
  // expects.
  const double vibratoDepth = vibrato / 12.0 * std::numbers::ln2;
  const double vibratoInc = vibratoRate / rate;
  double phase = 0.0, phase2 = 0.25, vibratoPhase = 0.0;
  const float toneShare = W == Wave::Noise ? 0.0f : 1.0f - noise;
  const float noiseShare = W == Wave::Noise ? 1.0f : noise;
  const bool bends = sweep != 0.0f || vibrato > 0.0f;
  // Filters run per voice: their state chains overlap with the next samples' work.
  const float lowA = lowpass > 0.0f ? OnePole(lowpass, rate) : 1.0f;
  const float highA = highpass > 0.0f ? OnePole(highpass, rate) : 0.0f;
  float low1 = 0.0f, low2 = 0.0f, high = 0.0f;
  // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1. Mono output ignores it.
  const float left = channels == 2 ? gain * std::min(1.0f, 1.0f - pan) : gain;
  const float right = gain * std::min(1.0f, 1.0f + pan);

  // Every sample is worked out from the note's start (so that a note reads the same
  // whichever window it is written in); only those in [from, to) are written.
  auto sample = [&](int64_t i, float level) __attribute__((always_inline)) {
    double mult = 1.0;
    if (bends) {
      if (sweep != 0.0f) {
        mult = std::exp2(sweep * sweepLeft);
        sweepLeft *= sweepDecay;
      }
      if (vibrato > 0.0f) {
        const double x = vibratoDepth * Sine(table, vibratoPhase);
        // The first terms of exp(x), cheaper than a call for each sample. At the deepest vibrato,
        // 2 semitones, x stays within 0.116 and the error below 0.0003.
        mult *= 1.0 + x + x * x * 0.5;
        vibratoPhase += vibratoInc;
        if (vibratoPhase >= 1.0) vibratoPhase -= 1.0;
      }
    }
    float value = 0.0f;
    if constexpr (W != Wave::Noise) {
      // Below half a cycle per sample, one subtraction is enough to wrap the phase, and the two
      // Blep ranges cannot overlap.
      const double step = std::min(inc * mult, 0.49);
      float tone = engine::Wave<W>(table, phase, step, duty);
      phase += step;
      if (phase >= 1.0) phase -= 1.0;
      if (twin) {
        const double step2 = std::min(inc2 * mult, 0.49);
        tone = (tone + engine::Wave<W>(table, phase2, step2, duty)) * 0.5f;
        phase2 += step2;
        if (phase2 >= 1.0) phase2 -= 1.0;
      }
      value = tone * toneShare;
    }
    if (noiseShare > 0.0f) value += random.Next() * noiseShare;
    value *= level;
    if (highA > 0.0f) {
      // `high` follows the slow part of the signal, and taking it away leaves the high
      // frequencies.
      high += highA * (value - high);
      value -= high;
    }
    if (lowA < 1.0f) {
      // Two equal stages in series cut more steeply than one.
      low1 += lowA * (value - low1);
      low2 += lowA * (low1 - low2);
      value = low2;
    }
    // Leaving only here lets phases, noise and filters advance through the unwritten samples too;
    // leaving earlier would change what follows.
    if (i < from) return;
    const int64_t at = i - from;
    if (channels == 2) {
      out[at * 2] += value * left;
      out[at * 2 + 1] += value * right;
    } else {
      out[at] += value * left;
    }
  };

  const int64_t stop = std::min(to, env.end);
  int64_t i = 0;
  // The loops share i, and a stage already passed runs zero times. With attackEnd 441 and holdEnd
  // 200, the attack stops at 200 and the release takes over directly.
  for (const int64_t e = std::min({env.attackEnd, env.holdEnd, stop}); i < e; ++i)
    sample(i, static_cast<float>(i) * env.attackStep);
  for (const int64_t e = std::min({env.decayEnd, env.holdEnd, stop}); i < e; ++i) {
    // x falls from 1 at attackEnd towards 0 at decayEnd, the same curve as in LevelAt.
    const float x = static_cast<float>(env.decayEnd - i) * env.decayScale;
    sample(i, env.sustain + (1.0f - env.sustain) * x * x);
  }
  for (const int64_t e = std::min(env.holdEnd, stop); i < e; ++i) sample(i, env.sustain);
  for (; i < stop; ++i)
    sample(i,
           std::max(0.0f, env.releaseFrom - static_cast<float>(i - env.holdEnd) * env.releaseStep));
}

// Hold plus release: 1 s and 0.5 s at 44100 Hz give 66150 frames. RenderNote takes its end from
// here, so both agree on the length.
int64_t SynthInstrument::NoteFrames(double holdSeconds, int sampleRate) const {
  return static_cast<int64_t>((Sounding(holdSeconds) + release) * sampleRate);
}

double SynthInstrument::Sounding(double holdSeconds) const {
  // A note without sustain is over once it has decayed.
  return sustain > 0.0f ? holdSeconds : std::min(holdSeconds, static_cast<double>(attack + decay));
}

void SynthInstrument::RenderNote(float* out, int channels, int64_t start, int64_t from, int64_t to,
                                 double frequency, double holdSeconds, float velocity,
                                 uint32_t seed, int sampleRate) const {
  const double rate = sampleRate;
  const double sounding = Sounding(holdSeconds);
  Envelope env;
  env.end = NoteFrames(holdSeconds, sampleRate);
  // A negative start, or a note wholly outside [from, to), adds nothing.
  if (start < 0 || start + env.end <= from || start >= to) return;
  env.attackEnd = static_cast<int64_t>(attack * rate);
  env.decayEnd = static_cast<int64_t>((attack + decay) * rate);
  env.holdEnd = static_cast<int64_t>(sounding * rate);
  env.attackStep = env.attackEnd > 0 ? 1.0f / static_cast<float>(env.attackEnd) : 0.0f;
  env.decayScale =
      env.decayEnd > env.attackEnd ? 1.0f / static_cast<float>(env.decayEnd - env.attackEnd) : 0.0f;
  env.sustain = sustain;
  // Releasing from the level actually reached avoids a jump when the note ends during attack or
  // decay.
  env.releaseFrom = LevelAt(sounding);
  env.releaseStep =
      release > 0.0f ? env.releaseFrom / static_cast<float>(release * rate) : env.releaseFrom;
  // `out` holds frame `from` first; the voice counts frames from the note's start.
  float* at = out + std::max<int64_t>(0, start - from) * channels;
  // For the window 1000 .. 2000, a note starting at 700 is written from its frame 300 up to 1300;
  // one starting at 1200 begins 200 frames into `out`, from its frame 0.
  const int64_t localFrom = std::max<int64_t>(0, from - start);
  const int64_t localTo = to - start;
  const double inc = frequency / rate;
  const float gain = volume * velocity;
  switch (wave) {
    case Wave::Sine:
      return RenderVoice<Wave::Sine>(at, channels, localFrom, localTo, inc, env, gain, seed,
                                     sampleRate);
    case Wave::Square:
      return RenderVoice<Wave::Square>(at, channels, localFrom, localTo, inc, env, gain, seed,
                                       sampleRate);
    case Wave::Saw:
      return RenderVoice<Wave::Saw>(at, channels, localFrom, localTo, inc, env, gain, seed,
                                    sampleRate);
    case Wave::Triangle:
      return RenderVoice<Wave::Triangle>(at, channels, localFrom, localTo, inc, env, gain, seed,
                                         sampleRate);
    case Wave::Noise:
      return RenderVoice<Wave::Noise>(at, channels, localFrom, localTo, inc, env, gain, seed,
                                      sampleRate);
  }
}

bool SynthInstrument::hasEcho() const {
  return echoDelay > 0.0f && echoMix > 0.0f;
}

// The delay in frames is used directly as an index distance, so a bus has to hold a single
// channel.
void SynthInstrument::ApplyEcho(std::vector<float>& bus, int sampleRate,
                                double secondsPerBeat) const {
  const auto delay = static_cast<size_t>(echoDelay * secondsPerBeat * sampleRate);
  // A zero delay would make wet[i] feed on itself, and one as long as the bus has no room to
  // sound.
  if (!hasEcho() || delay == 0 || delay >= bus.size()) return;
  // The echoes of the echoes, each `feedback` times softer, added after the dry sound.
  std::vector<float> wet(bus.size(), 0.0f);
  // Going upwards, wet[i - delay] is already complete. With mix 0.3 and feedback 0.5, a single 1.0
  // returns as 0.3, 0.15, 0.075.
  for (size_t i = delay; i < bus.size(); ++i)
    wet[i] = echoMix * bus[i - delay] + echoFeedback * wet[i - delay];
  for (size_t i = 0; i < bus.size(); ++i) bus[i] += wet[i];
}

}  // namespace engine
