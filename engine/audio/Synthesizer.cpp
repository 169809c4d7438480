#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/audio/NoteName.h"
#include "engine/audio/SynthInstrument.h"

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

std::vector<float> Synthesizer::Mix(const Score& score) {
  const auto& buses = score.buses;
  const double secondsPerBeat = score.secondsPerBeat;
  const int rate = score.rate;
  const size_t frames = score.frames;
  const size_t channels = score.channels;
  const bool stereo = channels == 2;
  std::vector<float> mix(frames * channels, 0.0f);
  std::vector<const Bus*> order;
  for (const auto& [key, b] : buses) order.push_back(&b);
  std::vector<std::vector<float>> echoBuses(order.size());
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i]->instrument->hasEcho()) echoBuses[i].assign(frames, 0.0f);

  // Each window of the clip is written by one worker, every note in the same order, so
  // the samples are the same however many workers there are.
  auto renderWindow = [&](int64_t from, int64_t to) {
    uint32_t seed = 1;
    for (size_t i = 0; i < order.size(); ++i) {
      const SynthInstrument& inst = *order[i]->instrument;
      const bool echo = !echoBuses[i].empty();
      float* out = echo ? echoBuses[i].data() : mix.data();
      const int outChannels = echo ? 1 : static_cast<int>(channels);
      for (const auto& e : order[i]->events) {
        const auto at = static_cast<int64_t>(std::llround(e.beat * secondsPerBeat * rate));
        const double hold = e.steps * e.stepBeats * secondsPerBeat;
        for (int note : e.notes)
          inst.RenderNote(out, outChannels, at, from, to, NoteName::Frequency(note), hold,
                          e.velocity, seed++, rate);
      }
    }
  };
  const auto total = static_cast<int64_t>(frames);
  const int64_t window = 2 * rate;  // two seconds
  const int64_t windows = (total + window - 1) / window;
  const auto workers =
      static_cast<int64_t>(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, 8u));
  if (windows <= 1 || workers <= 1) {
    renderWindow(0, total);
  } else {
    std::atomic<int64_t> next{0};
    auto work = [&] {
      for (int64_t w; (w = next.fetch_add(1)) < windows;)
        renderWindow(w * window, std::min(total, (w + 1) * window));
    };
    std::vector<std::thread> threads;
    try {
      for (int64_t i = 1; i < std::min(workers, windows); ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
      // No more threads to be had: the ones running (and this one) share the windows.
    }
    work();
    for (auto& t : threads) t.join();
  }

  for (size_t b = 0; b < order.size(); ++b) {
    if (echoBuses[b].empty()) continue;
    const SynthInstrument& inst = *order[b]->instrument;
    std::vector<float>& bus = echoBuses[b];
    inst.ApplyEcho(bus, rate, secondsPerBeat);
    if (stereo) {
      const float left = std::min(1.0f, 1.0f - inst.pan);
      const float right = std::min(1.0f, 1.0f + inst.pan);
      for (size_t i = 0; i < frames; ++i) {
        mix[i * 2] += bus[i] * left;
        mix[i * 2 + 1] += bus[i] * right;
      }
    } else {
      for (size_t i = 0; i < frames; ++i) mix[i] += bus[i];
    }
  }

  const bool normalize = score.normalize;
  float loudest = 0.0f;
  for (float v : mix) loudest = std::max(loudest, std::abs(v));
  if (loudest > 0.0f && (normalize || loudest > 1.0f)) {
    const float scale = (normalize ? static_cast<float>(score.peak) : 1.0f) / loudest;
    for (float& v : mix) v *= scale;
  }
  return mix;
}

std::shared_ptr<AudioClip> Synthesizer::Render(const nlohmann::json& description, std::string name,
                                               std::string& error) {
  const auto score = Read(description, error);
  if (!score) return nullptr;
  return std::make_shared<AudioClip>(std::move(name), static_cast<int>(score->channels),
                                     score->rate, Mix(*score));
}

std::shared_ptr<AudioClip> Synthesizer::RenderLater(const nlohmann::json& description,
                                                    std::string name, std::string& error) {
  auto score = Read(description, error);
  if (!score) return nullptr;
  std::shared_future<std::vector<float>> pcm;
  try {
    pcm = std::async(std::launch::async, [score] { return Mix(*score); }).share();
  } catch (const std::system_error&) {
    // No thread to be had: the first use of the samples renders them.
    pcm = std::async(std::launch::deferred, [score] { return Mix(*score); }).share();
  }
  return std::make_shared<AudioClip>(std::move(name), static_cast<int>(score->channels),
                                     score->rate, static_cast<int64_t>(score->frames),
                                     std::move(pcm));
}

}  // namespace engine
