#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/audio/NoteName.h"
#include "engine/audio/SynthInstrument.h"
#include "engine/audio/SynthStream.h"

namespace engine {
namespace {

constexpr double kMaximumSeconds = 600.0;
constexpr size_t kMaximumNotes = 200000;

struct NoteEvent {
  double beat = 0.0;
  double steps = 1.0;  // length in the track's steps
  double stepBeats = 0.5;
  std::vector<int> notes;
  float velocity = 1.0f;
};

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

std::string At(const std::string& place, const std::string& problem) {
  return " at " + place + ": " + problem;
}

/// Appends the steps of one pattern line; false with `error` on a bad step.
bool ReadSteps(const std::string& text, int transpose, float volume, const SynthInstrument& inst,
               double stepBeats, double& beat, std::vector<NoteEvent>& out, bool& holding,
               const std::string& place, std::string& error) {
  std::istringstream in(text);
  std::string token;
  int index = 0;
  while (in >> token) {
    if (token == "|") continue;
    if (token == "-") {
      if (holding && !out.empty()) out.back().steps += 1.0;
    } else if (token == ".") {
      holding = false;
    } else {
      NoteEvent e;
      e.beat = beat;
      e.stepBeats = stepBeats;
      e.velocity = volume;
      if (token == "x" || token == "o") {
        e.notes.push_back(inst.note);
        if (token == "o") e.velocity *= 0.55f;
      } else {
        std::string note;
        std::istringstream chord(token);
        while (std::getline(chord, note, ',')) {
          const auto midi = NoteName::Parse(note);
          if (!midi) {
            error = At(place, "step " + std::to_string(index + 1) + " \"" + token +
                                  "\" is not a note (C4, F#3, Bb2, x, o, . or -)");
            return false;
          }
          e.notes.push_back(*midi + transpose);
        }
      }
      out.push_back(std::move(e));
      holding = true;
    }
    beat += stepBeats;
    ++index;
    if (out.size() > kMaximumNotes) {
      error = At(place, "too many notes");
      return false;
    }
  }
  return true;
}

std::optional<double> Number(const nlohmann::json& d, const char* key, double fallback) {
  if (!d.contains(key)) return fallback;
  if (!d[key].is_number()) return std::nullopt;
  return d[key].get<double>();
}

}  // namespace

std::shared_ptr<const Synthesizer::Score> Synthesizer::Read(const nlohmann::json& d,
                                                            std::string& error) {
  auto score = std::make_shared<Score>();
  if (!d.is_object()) {
    error = ": expected a description { \"tempo\": ..., \"instruments\": ..., \"tracks\": ... }";
    return nullptr;
  }
  for (const auto& [key, value] : d.items()) {
    static const char* const kKnown[] = {"tempo",    "transpose", "volume",     "instruments",
                                         "patterns", "tracks",    "sampleRate", "length",
                                         "tail",     "normalize", "comment"};
    if (std::find_if(std::begin(kKnown), std::end(kKnown),
                     [&](const char* k) { return key == k; }) == std::end(kKnown)) {
      error = At("/" + key, "unknown key");
      return nullptr;
    }
  }
  const auto tempo = Number(d, "tempo", 120.0);
  if (!tempo || *tempo < 10.0 || *tempo > 400.0) {
    error = At("/tempo", "expected beats per minute from 10 to 400");
    return nullptr;
  }
  const auto rateValue = Number(d, "sampleRate", 44100.0);
  if (!rateValue || *rateValue < 8000.0 || *rateValue > 96000.0) {
    error = At("/sampleRate", "expected 8000 to 96000");
    return nullptr;
  }
  const int rate = static_cast<int>(*rateValue);
  const auto transposeValue = Number(d, "transpose", 0.0);
  const auto peak = Number(d, "volume", 0.8);
  if (!transposeValue || !peak || *peak < 0.0 || *peak > 1.0) {
    error = At(transposeValue ? "/volume" : "/transpose",
               transposeValue ? "expected 0 to 1" : "expected semitones");
    return nullptr;
  }
  const double secondsPerBeat = 60.0 / *tempo;

  std::map<std::string, SynthInstrument>& instruments = score->instruments;
  if (!d.contains("instruments") || !d["instruments"].is_object()) {
    error = At("/instruments", "expected { \"name\": { \"wave\": ... }, ... }");
    return nullptr;
  }
  for (const auto& [key, value] : d["instruments"].items()) {
    auto inst = SynthInstrument::Parse(value, "/instruments/" + key, error);
    if (!inst) return nullptr;
    instruments.emplace(key, *inst);
  }
  std::map<std::string, std::string> patterns;
  if (d.contains("patterns")) {
    if (!d["patterns"].is_object()) {
      error = At("/patterns", "expected { \"name\": \"C4 - E4 .\", ... }");
      return nullptr;
    }
    for (const auto& [key, value] : d["patterns"].items()) {
      if (!value.is_string()) {
        error = At("/patterns/" + key, "expected a line of steps in double quotes");
        return nullptr;
      }
      patterns.emplace(key, value.get<std::string>());
    }
  }
  if (!d.contains("tracks") || !d["tracks"].is_array()) {
    error = At("/tracks", "expected a list of tracks");
    return nullptr;
  }

  std::map<std::string, Bus>& buses = score->buses;
  double endBeat = 0.0;
  size_t noteCount = 0;
  for (size_t t = 0; t < d["tracks"].size(); ++t) {
    const auto& track = d["tracks"][t];
    const std::string place = "/tracks/" + std::to_string(t);
    if (!track.is_object() || !track.contains("instrument") || !track["instrument"].is_string()) {
      error = At(place, "expected { \"instrument\": \"name\", \"notes\": ... }");
      return nullptr;
    }
    const auto instName = track["instrument"].get<std::string>();
    auto inst = instruments.find(instName);
    if (inst == instruments.end()) {
      error = At(place + "/instrument", "no instrument \"" + instName + "\"");
      return nullptr;
    }
    const auto step = Number(track, "step", 0.5);
    const auto start = Number(track, "start", 0.0);
    const auto repeat = Number(track, "repeat", 1.0);
    const auto trackTranspose = Number(track, "transpose", 0.0);
    const auto volume = Number(track, "volume", 1.0);
    if (!step || *step <= 0.0 || *step > 64.0 || !start || *start < 0.0 || !repeat ||
        *repeat < 1.0 || *repeat > 10000.0 || !trackTranspose || !volume || *volume < 0.0) {
      error = At(place,
                 "step (beats > 0), start (beats >= 0), repeat (>= 1), transpose and "
                 "volume must be numbers in range");
      return nullptr;
    }
    std::vector<std::pair<std::string, int>> lines;  // text, transposition
    const int baseTranspose = static_cast<int>(*transposeValue + *trackTranspose);
    if (track.contains("notes")) {
      if (!track["notes"].is_string()) {
        error = At(place + "/notes", "expected a line of steps in double quotes");
        return nullptr;
      }
      lines.emplace_back(track["notes"].get<std::string>(), baseTranspose);
    } else if (track.contains("sequence") && track["sequence"].is_array()) {
      for (size_t i = 0; i < track["sequence"].size(); ++i) {
        const auto& entry = track["sequence"][i];
        std::string ref = entry.is_string() ? entry.get<std::string>() : "";
        int shift = 0;
        if (const auto sign = ref.find_last_of("+-"); sign != std::string::npos && sign > 0) {
          try {
            size_t used = 0;
            shift = std::stoi(ref.substr(sign), &used);
            if (used != ref.size() - sign) throw std::invalid_argument("trailing text");
            ref = ref.substr(0, sign);
          } catch (const std::exception&) {
            shift = 0;
          }
        }
        auto pattern = patterns.find(ref);
        if (pattern == patterns.end()) {
          error = At(place + "/sequence/" + std::to_string(i),
                     "no pattern \"" + (entry.is_string() ? entry.get<std::string>() : "") + "\"");
          return nullptr;
        }
        lines.emplace_back(pattern->second, baseTranspose + shift);
      }
    } else {
      error = At(place, "expected \"notes\" (a line of steps) or \"sequence\" (pattern names)");
      return nullptr;
    }
    Bus& bus = buses[instName];
    bus.instrument = &inst->second;
    double beat = *start;
    for (int r = 0; r < static_cast<int>(*repeat); ++r) {
      for (const auto& [text, shift] : lines) {
        bool holding = false;
        const std::string where = place + (track.contains("notes") ? "/notes" : "/sequence");
        if (!ReadSteps(text, shift, static_cast<float>(*volume), inst->second, *step, beat,
                       bus.events, holding, where, error))
          return nullptr;
      }
      if (beat * secondsPerBeat > kMaximumSeconds) {
        error = At(place, "longer than " + std::to_string(int(kMaximumSeconds)) + " seconds");
        return nullptr;
      }
    }
    noteCount += bus.events.size();
    if (noteCount > kMaximumNotes) {
      error = At(place, "too many notes");
      return nullptr;
    }
    endBeat = std::max(endBeat, beat);
  }

  double tail = 0.0;
  bool stereo = false;
  for (const auto& [key, bus] : buses) {
    tail = std::max(tail, bus.instrument->TailSeconds(secondsPerBeat));
    stereo = stereo || bus.instrument->pan != 0.0f;
  }
  const auto tailValue = Number(d, "tail", std::min(tail, 3.0));
  const auto lengthValue = Number(d, "length", endBeat * secondsPerBeat + tailValue.value_or(0));
  if (!tailValue || *tailValue < 0.0 || !lengthValue || *lengthValue < 0.0 ||
      *lengthValue > kMaximumSeconds) {
    error = At(tailValue ? "/length" : "/tail", "expected seconds (at most 600)");
    return nullptr;
  }
  score->secondsPerBeat = secondsPerBeat;
  score->peak = *peak;
  score->rate = rate;
  score->frames = static_cast<size_t>(std::ceil(*lengthValue * rate));
  score->channels = stereo ? 2 : 1;
  score->normalize = !d.contains("normalize") || d["normalize"] != false;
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
  for (const auto& [key, bus] : score.buses) {
    SynthRenderer::Bus& laid = plan.buses.emplace_back();
    laid.instrument = *bus.instrument;
    for (const auto& e : bus.events) {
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
