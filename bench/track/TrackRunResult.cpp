/*
 * Turns the figures of a run into text and reads them back. `KeyValueLine` and `FromKeyValueLine`
 * are a pair: they share the prefix and `PhaseKey`, but the other key names are spelled out in
 * both, so a renamed key has to change in each. `HumanLine` ends with the text of `EndState`,
 * while `SameEndState` compares the numbers themselves.
 */
#include "bench/track/TrackRunResult.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace kestrel::bench {
namespace {

constexpr const char* kLinePrefix = "track-run";

// Text beyond 511 characters is cut without notice. The values go straight to snprintf, so their
// types must match the pattern and strings need c_str().
std::string Format(const char* pattern, auto... values) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// "late update" -> "phase_late_update_us"
std::string PhaseKey(size_t phase) {
  std::string key(engine::FrameProfile::Name(static_cast<engine::FramePhase>(phase)));
  // The reader splits the line at white space, so a key must not contain a space.
  for (char& c : key)
    if (c == ' ') c = '_';
  return "phase_" + key + "_us";
}

}  // namespace

bool TrackRunResult::SameEndState(const TrackRunResult& other) const {
  return pickups == other.pickups && obstacleHits == other.obstacleHits && jumps == other.jumps &&
         std::lround(finalZ * 100.0f) == std::lround(other.finalZ * 100.0f);
}

std::string TrackRunResult::EndState() const {
  if (!setup.character) return "no character";
  return Format("pickups %d, obstacle_hits %d, jumps %d, final z %.2f", pickups, obstacleHits,
                jumps, double(finalZ));
}

std::string TrackRunResult::HumanLine() const {
  return Format(
      "L=%-6d %s %d frames: %7.3f us/frame, build %8.2f ms, first frame %8.2f ms, "
      "max RSS %6.1f MB, cpu %2d | %s",
      setup.length, setup.character ? "         " : "(no char)", setup.frames, usPerFrame, buildMs,
      firstFrameMs, double(maxRssKb) / 1024.0, cpu, EndState().c_str());
}

std::string TrackRunResult::KeyValueLine() const {
  std::string phases;
  // Each phase is formatted by itself and appended, so the phases do not use up the length limit
  // of the main line.
  for (size_t i = 0; i < phaseUs.size(); ++i)
    phases += Format(" %s=%.5f", PhaseKey(i).c_str(), phaseUs[i]);
  return Format(
             "%s length=%d frames=%d character=%d objects=%zu build_ms=%.4f "
             "first_frame_ms=%.4f us_per_frame=%.5f max_rss_kb=%ld pickups=%d "
             "obstacle_hits=%d jumps=%d final_z=%.4f cpu=%d",
             kLinePrefix, setup.length, setup.frames, setup.character ? 1 : 0, objects, buildMs,
             firstFrameMs, usPerFrame, maxRssKb, pickups, obstacleHits, jumps, double(finalZ),
             cpu) +
         phases;
}

std::optional<TrackRunResult> TrackRunResult::FromKeyValueLine(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  // Any line that does not begin with the prefix is refused, so other output is not taken for a
  // result.
  if (!(in >> word) || word != kLinePrefix) return std::nullopt;
  std::map<std::string, std::string> values;
  while (in >> word) {
    const auto eq = word.find('=');
    // Words without an equals sign are skipped, and a repeated key keeps its last value.
    if (eq != std::string::npos) values[word.substr(0, eq)] = word.substr(eq + 1);
  }
  // `at` throws for a missing key and the number parsers throw for text they can't read or values
  // out of range; either way the whole line is refused and no half-filled result gets out.
  try {
    TrackRunResult r;
    r.setup.length = std::stoi(values.at("length"));
    r.setup.frames = std::stoi(values.at("frames"));
    r.setup.character = values.at("character") == "1";
    r.objects = std::stoul(values.at("objects"));
    r.buildMs = std::stod(values.at("build_ms"));
    r.firstFrameMs = std::stod(values.at("first_frame_ms"));
    r.usPerFrame = std::stod(values.at("us_per_frame"));
    r.maxRssKb = std::stol(values.at("max_rss_kb"));
    r.pickups = std::stoi(values.at("pickups"));
    r.obstacleHits = std::stoi(values.at("obstacle_hits"));
    r.jumps = std::stoi(values.at("jumps"));
    r.finalZ = std::stof(values.at("final_z"));
    // The processor and the phases are optional: a line without them is still accepted and leaves
    // -1 and zeros.
    if (auto it = values.find("cpu"); it != values.end()) r.cpu = std::stoi(it->second);
    for (size_t i = 0; i < r.phaseUs.size(); ++i)
      if (auto it = values.find(PhaseKey(i)); it != values.end())
        r.phaseUs[i] = std::stod(it->second);
    return r;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace kestrel::bench
