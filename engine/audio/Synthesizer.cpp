/*
 * Turns a JSON description of instruments and note patterns into an audio clip. Read checks the
 * whole description first and collects the tracks' notes, timed in beats, in a Score with one bus
 * per instrument name. Arrange then converts beats to frames and lays the notes out with pitch,
 * hold and seed in a plan for SynthRenderer. RenderLater wraps that renderer in a stream-backed
 * clip, and Render reads such a clip out in full, so both share one path. Problems are gathered by
 * the ContentReader objects, and Read tests for them once, before it fills in the rest of the
 * score.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "engine/audio/NoteName.h"
#include "engine/audio/SynthInstrument.h"
#include "engine/audio/SynthStream.h"
#include "engine/core/ContentReader.h"
#include "engine/core/OutsideText.h"

namespace engine {
namespace {

constexpr double kMaximumSeconds = 600.0;
// Counts events, so a chord counts once; ReadSteps tests it after each step, which stops a large
// repeat before it fills memory.
constexpr size_t kMaximumNotes = 200000;

// One struck note or chord. Its length stays in steps beside the step size because tracks with
// different steps can share a bus; 3 steps of 0.5 beats last 1.5 beats.
struct NoteEvent {
  double beat = 0.0;
  double steps = 1.0;  // length in the track's steps
  double stepBeats = 0.5;
  std::vector<int> notes;
  float velocity = 1.0f;
};

// The notes of all tracks that name the same instrument, in reading order rather than sorted by
// beat. The pointer leads into Score::instruments, so it holds only while that Score lives.
struct Bus {
  const SynthInstrument* instrument = nullptr;
  std::vector<NoteEvent> events;
};

}  // namespace

// Everything the render needs, read and checked up front so the render itself cannot fail.
struct Synthesizer::Score {
  std::map<std::string, SynthInstrument> instruments;
  std::map<std::string, Bus> buses;
  double secondsPerBeat = 0.5;
  double peak = 0.8;
  int rate = 44100;
  size_t frames = 0;
  size_t channels = 1;
  bool normalize = true;
};

namespace {

using Range = ContentReader::Range;

// Beyond this a note number leaves every audible frequency; bounded so sums stay ints.
constexpr Range kSemitones = Range::Between(-128.0, 128.0);

/// The description's own values, read before its tracks.
struct Tune {
  double tempo = 120.0;
  double rate = 44100.0;
  double transpose = 0.0;
  double peak = 0.8;
  std::map<std::string, std::string> patterns;
};

/// Appends the steps of one pattern line; false with the problem reported at `at`.
bool ReadSteps(const std::string& text, int transpose, float volume, const SynthInstrument& inst,
               double stepBeats, double& beat, std::vector<NoteEvent>& out, bool& holding,
               const ContentReader& at) {
  // With step 0.5 from beat 0, "C4 - . E4" gives C4 at beat 0 with 2 steps and E4 at beat 1.5. The
  // caller owns beat, which runs on from line to line.
  std::istringstream in(text);
  std::string token;
  int index = 0;
  while (in >> token) {
    if (token == "|") continue;
    if (token == "-") {
      // holding is true only after a note in this same line, so out.back() is that note and never
      // one left by another track. After a rest or at the start of a line, "-" is just one more
      // silent step.
      if (holding && !out.empty()) out.back().steps += 1.0;
    } else if (token == ".") {
      holding = false;
    } else {
      NoteEvent e;
      e.beat = beat;
      e.stepBeats = stepBeats;
      e.velocity = volume;
      if (token == "x" || token == "o") {
        // Hits take the instrument's own note as it is; the transposition applies to named notes
        // only.
        e.notes.push_back(inst.note);
        if (token == "o") e.velocity *= 0.55f;
      } else {
        std::string note;
        std::istringstream chord(token);
        while (std::getline(chord, note, ',')) {
          const auto midi = NoteName::Parse(note);
          if (!midi)
            return at.Problem("step " + std::to_string(index + 1) + " \"" + token +
                              "\" is not a note (C4, F#3, Bb2, x, o, . or -)");
          e.notes.push_back(*midi + transpose);
        }
      }
      out.push_back(std::move(e));
      holding = true;
    }
    beat += stepBeats;
    ++index;
    if (out.size() > kMaximumNotes) return at.Problem("too many notes");
  }
  return true;
}

bool ReadTune(const ContentReader& d, Tune& tune) {
  return d.ExpectObject(
             "expected a description { \"tempo\": ..., \"instruments\": ..., \"tracks\": ... }") &&
         d.AllowedKeys({"tempo", "transpose", "volume", "instruments", "patterns", "tracks",
                        "sampleRate", "length", "tail", "normalize", "comment"}) &&
         d.Number("tempo", tune.tempo, Range::Between(10.0, 400.0),
                  "expected beats per minute from 10 to 400") &&
         d.Number("sampleRate", tune.rate, Range::Between(8000.0, 96000.0),
                  "expected 8000 to 96000") &&
         d.Number("transpose", tune.transpose, kSemitones, "expected semitones (-128 to 128)") &&
         d.Number("volume", tune.peak, Range::Between(0.0, 1.0), "expected 0 to 1");
}

bool ReadPatterns(const ContentReader& d, Tune& tune) {
  const ContentReader patterns = d.Member("patterns");
  if (!patterns.present()) return true;
  if (!patterns.ExpectObject("expected { \"name\": \"C4 - E4 .\", ... }")) return false;
  return patterns.ForEachMember([&](const std::string& name, const ContentReader& line) {
    std::string text;
    if (line.Text(text, "expected a line of steps in double quotes"))
      tune.patterns.emplace(name, text);
  });
}

/// "verse+5": the pattern "verse" 5 semitones up; a name without a shift is itself.
std::pair<std::string, int> PatternAndShift(const std::string& written) {
  // The last sign splits the name, so "verse+5" gives "verse" and 5, while a sign in front stays
  // part of the name.
  const auto sign = written.find_last_of("+-");
  if (sign == std::string::npos || sign == 0) return {written, 0};
  try {
    size_t used = 0;
    const int shift = std::stoi(written.substr(sign), &used);
    // The number must run to the end of the text: "verse+5x" uses 2 of 3 characters and stays a
    // plain name, as does a shift beyond 128 either way. Text such as "a-b" makes stoi throw and
    // ends the same way.
    if (used == written.size() - sign && kSemitones.Contains(shift))
      return {written.substr(0, sign), shift};
  } catch (const std::exception&) {
  }
  return {written, 0};
}

/// The pattern lines a track plays, each with its transposition.
bool ReadLines(const ContentReader& track, const Tune& tune, int transpose,
               std::vector<std::pair<std::string, int>>& lines) {
  const ContentReader notes = track.Member("notes");
  const ContentReader sequence = track.Member("sequence");
  if (notes.present()) {
    std::string text;
    if (!notes.Text(text, "expected a line of steps in double quotes")) return false;
    lines.emplace_back(text, transpose);
    return true;
  }
  if (!sequence.json().is_array())
    return track.Problem("expected \"notes\" (a line of steps) or \"sequence\" (pattern names)");
  return sequence.ForEachItem([&](size_t, const ContentReader& entry) {
    const std::string written = entry.json().is_string() ? entry.json().get<std::string>() : "";
    const auto [name, shift] = PatternAndShift(written);
    const auto pattern = tune.patterns.find(name);
    if (pattern == tune.patterns.end())
      entry.Problem("no pattern " + OutsideText::Quote(written));
    else
      lines.emplace_back(pattern->second, transpose + shift);
  });
}

/// One track's notes, added to its instrument's bus.
bool ReadTrack(const ContentReader& track, const Tune& tune,
               const std::map<std::string, SynthInstrument>& instruments,
               std::map<std::string, Bus>& buses, double& endBeat, size_t& noteCount) {
  const ContentReader instrument = track.Member("instrument");
  if (!track.json().is_object() || !instrument.json().is_string())
    return track.Problem("expected { \"instrument\": \"name\", \"notes\": ... }");
  const auto& name = instrument.json().get_ref<const std::string&>();
  const auto inst = instruments.find(name);
  if (inst == instruments.end())
    return instrument.Problem("no instrument " + OutsideText::Quote(name));
  double step = 0.5, start = 0.0, repeat = 1.0, transpose = 0.0, volume = 1.0;
  std::vector<std::pair<std::string, int>> lines;  // text, transposition
  // The two transpositions are summed before the fraction is cut off, so 0.5 and 0.5 shift by 1
  // semitone.
  if (!track.Number("step", step, Range::Above(0.0).AtMost(64.0),
                    "expected beats (more than 0, at most 64)") ||
      !track.Number("start", start, Range::AtLeast(0.0), "expected beats (0 or more)") ||
      !track.Number("repeat", repeat, Range::Between(1.0, 10000.0), "expected 1 to 10000") ||
      !track.Number("transpose", transpose, kSemitones, "expected semitones (-128 to 128)") ||
      !track.Number("volume", volume, Range::AtLeast(0.0), "expected 0 or more") ||
      !ReadLines(track, tune, static_cast<int>(tune.transpose + transpose), lines))
    return false;
  const double secondsPerBeat = 60.0 / tune.tempo;
  const ContentReader steps = track.Member(track.Has("notes") ? "notes" : "sequence");
  // Tracks naming the same instrument append to one bus. Elements of a std::map stay in place, so
  // the pointer outlasts this call.
  Bus& bus = buses[name];
  bus.instrument = &inst->second;
  double beat = start;
  for (int r = 0; r < static_cast<int>(repeat); ++r) {
    for (const auto& [text, shift] : lines) {
      // Reset for each line, so a hold cannot reach back into the previous pattern.
      bool holding = false;
      if (!ReadSteps(text, shift, static_cast<float>(volume), inst->second, step, beat, bus.events,
                     holding, steps))
        return false;
    }
    // Tested after each pass, so an overlong repeat stops early. At tempo 120 a beat lasts 0.5
    // seconds, which puts the limit at beat 1200.
    if (beat * secondsPerBeat > kMaximumSeconds)
      return track.Problem("longer than " + std::to_string(int(kMaximumSeconds)) + " seconds");
  }
  noteCount += bus.events.size();
  if (noteCount > kMaximumNotes) return track.Problem("too many notes");
  // beat has moved past trailing rests too, so they lengthen the clip.
  endBeat = std::max(endBeat, beat);
  return true;
}

}  // namespace

std::shared_ptr<const Synthesizer::Score> Synthesizer::Read(const nlohmann::json& description,
                                                            std::string& error) {
  const ContentReader d(description);  // the caller puts the file in front
  auto score = std::make_shared<Score>();
  Tune tune;
  double endBeat = 0.0;
  size_t noteCount = 0;
  const ContentReader instruments = d.Member("instruments");
  const ContentReader tracks = d.Member("tracks");
  // The order matters: tracks look up instruments and patterns, so both must be complete first,
  // and the tracks are skipped when an earlier part fails.
  if (ReadTune(d, tune) &&
      instruments.ExpectObject("expected { \"name\": { \"wave\": ... }, ... }") &&
      instruments.ForEachMember([&](const std::string& name, const ContentReader& body) {
        if (auto inst = SynthInstrument::Parse(body)) score->instruments.emplace(name, *inst);
      }) &&
      ReadPatterns(d, tune) && tracks.ExpectArray("expected a list of tracks")) {
    tracks.ForEachItem([&](size_t, const ContentReader& track) {
      ReadTrack(track, tune, score->instruments, score->buses, endBeat, noteCount);
    });
  }
  const double secondsPerBeat = 60.0 / tune.tempo;
  double tail = 0.0;
  bool stereo = false;
  for (const auto& [key, bus] : score->buses) {
    // Only instruments with a bus count here, so an instrument no track uses neither lengthens the
    // clip nor makes it stereo.
    tail = std::max(tail, bus.instrument->TailSeconds(secondsPerBeat));
    stereo = stereo || bus.instrument->pan != 0.0f;
  }
  // The cap holds for the computed tail only; a written "tail" replaces it and may be longer.
  tail = std::min(tail, 3.0);
  d.Number("tail", tail, Range::AtLeast(0.0), "expected seconds (0 or more)");
  // Tempo 120, an end at beat 16 and a tail of 1 second make 9 seconds, or 396900 frames at 44100.
  // A written "length" replaces the sum, shorter or longer.
  double length = endBeat * secondsPerBeat + tail;
  d.Number("length", length, Range::Between(0.0, kMaximumSeconds),
           "expected seconds (at most 600)");
  if (length > kMaximumSeconds) d.Member("tail").Problem("makes the clip longer than 600 seconds");
  if (!d.ok()) {
    error = d.error();
    return nullptr;
  }
  score->secondsPerBeat = secondsPerBeat;
  score->peak = tune.peak;
  score->rate = static_cast<int>(tune.rate);
  score->frames = static_cast<size_t>(std::ceil(length * score->rate));
  score->channels = stereo ? 2 : 1;
  // Anything but false keeps the loudest sample at the volume.
  score->normalize = d.Member("normalize").json() != false;
  return score;
}

SynthRenderer Synthesizer::Arrange(const Score& score) {
  SynthRenderer::Plan plan;
  plan.rate = score.rate;
  plan.channels = static_cast<int>(score.channels);
  plan.frames = static_cast<int64_t>(score.frames);
  plan.secondsPerBeat = score.secondsPerBeat;
  plan.normalize = score.normalize;
  plan.peak = static_cast<float>(score.peak);
  // Every note gets its own noise seed, counted over the buses in order.
  uint32_t seed = 1;
  // Buses come in name order and notes in reading order, so the same description gives the same
  // seeds; an added note shifts the seeds of those after it.
  for (const auto& [key, bus] : score.buses) {
    SynthRenderer::Bus& laid = plan.buses.emplace_back();
    laid.instrument = *bus.instrument;
    for (const auto& e : bus.events) {
      // Rounded from the absolute beat each time, so rounding errors don't add up along a track.
      // Beat 1.5 at tempo 120 is 0.75 seconds, frame 33075 at 44100.
      const auto at =
          static_cast<int64_t>(std::llround(e.beat * score.secondsPerBeat * score.rate));
      const double hold = e.steps * e.stepBeats * score.secondsPerBeat;
      for (int note : e.notes) {
        SynthRenderer::Note& n = laid.notes.emplace_back();
        n.start = at;
        n.frames = bus.instrument->NoteFrames(hold, score.rate);
        n.frequency = NoteName::Frequency(note);
        n.holdSeconds = hold;
        n.velocity = e.velocity;
        n.seed = seed++;
      }
    }
  }
  return SynthRenderer(std::move(plan));
}

std::shared_ptr<AudioClip> Synthesizer::Render(const nlohmann::json& description, std::string name,
                                               std::string& error) {
  // name is copied here because the returned clip needs it again below; the inner clip serves only
  // as the source of samples.
  auto clip = RenderLater(description, name, error);
  if (!clip) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), clip->channels(), clip->sampleRate(),
                                     clip->ReadAll());
}

std::shared_ptr<AudioClip> Synthesizer::RenderLater(const nlohmann::json& description,
                                                    std::string name, std::string& error) {
  const auto score = Read(description, error);
  if (!score) return nullptr;
  return std::make_shared<AudioClip>(std::move(name),
                                     std::make_shared<SynthStream>(Arrange(*score)));
}

}  // namespace engine
