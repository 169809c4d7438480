/*
 * Converts a recorded run to and from a line-based text: a magic first line, settings, numbered
 * entries and a closing end line. Write saves what ToText builds, and Read hands the file's text
 * to Parse, which tries each line as a setting, then as the end line, then as an entry. The
 * writing and reading halves share their keywords only by spelling, so a change to one needs the
 * same change in the other.
 */
#include "app/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ScriptRunner.h"
#include "engine/core/DateTime.h"

namespace app {
namespace {

// JSON escaping turns line breaks into \n, which keeps any text on one line of the file. Invalid
// UTF-8 is replaced, where the default handling would throw.
std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives the shortest digits that read back as exactly the same double, independent of the locale,
// so a replayed frame time equals the recorded one.
std::string DoubleText(double v) {
  char buffer[40];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Succeeds only when the whole word is the number: "12x", an empty word and a leading space all
// fail. For a double it accepts "nan" and "inf", so callers must check the range themselves.
template <typename T>
bool Number(std::string_view word, T& out) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
  return ec == std::errc() && end == word.data() + word.size();
}

/// The word up to the next space, taken off the front of `rest`.
std::string_view Word(std::string_view& rest) {
  const auto space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  // "12 dt 0.5" gives "12" and leaves "dt 0.5". With no space left, rest becomes empty; two spaces
  // in a row give an empty word.
  rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  return word;
}

// Parsing without exceptions yields a discarded value for bad JSON, which is not a string either,
// so broken text and other JSON types both give nullopt.
std::optional<std::string> JsonText(std::string_view text) {
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_string()) return std::nullopt;
  return j.get<std::string>();
}

// These words are the ones ReadEntry compares against.
const char* KindName(ReplayFile::Entry::Kind kind) {
  switch (kind) {
    case ReplayFile::Entry::Kind::FrameTime:
      return "dt";
    case ReplayFile::Entry::Kind::Input:
      return "input";
    case ReplayFile::Entry::Kind::Focus:
      return "focus";
    case ReplayFile::Entry::Kind::Screen:
      return "screen";
    case ReplayFile::Entry::Kind::Ad:
      return "ad";
    case ReplayFile::Entry::Kind::Command:
      return "command";
  }
  return "?";
}

std::string EntryText(const ReplayFile::Entry& e) {
  std::string text = std::to_string(e.frame) + " " + KindName(e.kind) + " ";
  switch (e.kind) {
    case ReplayFile::Entry::Kind::FrameTime:
      return text + DoubleText(e.seconds);
    case ReplayFile::Entry::Kind::Input:
      return text + e.input.ToText();
    case ReplayFile::Entry::Kind::Focus:
      return text + (e.flag ? "lost" : "gained");
    case ReplayFile::Entry::Kind::Screen:
      return text + std::to_string(e.size.x) + " " + std::to_string(e.size.y);
    case ReplayFile::Entry::Kind::Ad:
      return text + (e.flag ? "complete" : "skip");
    case ReplayFile::Entry::Kind::Command:
      return text + Quoted(e.command);
  }
  return text;
}

// The height must be all that remains, so a third value fails. Each side runs from 1 to 16384; on
// failure size may already be partly changed.
bool ScreenSize(std::string_view rest, glm::ivec2& size) {
  const auto w = Word(rest);
  return Number(w, size.x) && Number(rest, size.y) && size.x > 0 && size.y > 0 && size.x <= 16384 &&
         size.y <= 16384;
}

/// An entry after its frame number: "dt 0.0166", "input key-down Left"...; the problem,
/// empty when it reads.
std::string ReadEntry(std::string_view rest, ReplayFile::Entry& e) {
  using Kind = ReplayFile::Entry::Kind;
  const std::string kind(Word(rest));
  if (kind == "dt") {
    e.kind = Kind::FrameTime;
    // The negated range also refuses NaN, for which both comparisons are false.
    if (!Number(rest, e.seconds) || !(e.seconds >= 0.0 && e.seconds <= 10.0))
      return "dt takes a frame time in seconds, from 0 to 10";
  } else if (kind == "input") {
    e.kind = Kind::Input;
    std::string problem;
    const auto event = engine::InputEvent::FromText(rest, problem);
    if (!event) return problem;
    e.input = *event;
  } else if (kind == "focus") {
    e.kind = Kind::Focus;
    if (rest != "lost" && rest != "gained") return "focus takes lost or gained";
    e.flag = rest == "lost";
  } else if (kind == "screen") {
    e.kind = Kind::Screen;
    if (!ScreenSize(rest, e.size)) return "screen takes a width and a height in pixels";
  } else if (kind == "ad") {
    e.kind = Kind::Ad;
    if (rest != "complete" && rest != "skip") return "ad takes complete or skip";
    e.flag = rest == "complete";
  } else if (kind == "command") {
    e.kind = Kind::Command;
    const auto command = JsonText(rest);
    if (!command) return "command takes a script line in double quotes";
    // Only what a recording keeps: a replay runs no waits, checks or files of its own.
    const std::string name = command->substr(0, command->find(' '));
    if (!ScriptRunner::ChangesWorld(name))
      return "\"" + name + "\" is not a command a replay repeats";
    e.command = *command;
  } else {
    return "unknown entry \"" + kind + "\"";
  }
  return {};
}

}  // namespace

// Optional settings are written only when set, and Parse starts from a fresh object, so a missing
// line reads back as unset.
std::string ReplayFile::ToText() const {
  std::ostringstream out;
  out << kMagic << '\n';
  out << "seed " << seed << '\n';
  out << "scene " << Quoted(scene) << '\n';
  out << "ads " << Quoted(ads) << '\n';
  out << "ad-load " << DoubleText(adLoadSeconds) << '\n';
  if (connectivityUrl) out << "connectivity-url " << Quoted(*connectivityUrl) << '\n';
  if (connectivityMarker) out << "connectivity-marker " << Quoted(*connectivityMarker) << '\n';
  out << "ad-overlay " << (adOverlay ? "on" : "off") << '\n';
  out << "screen " << screen.x << ' ' << screen.y << '\n';
  // The readable date is for people only: the reader takes the first word after the keyword and
  // ignores the rest of the line.
  out << "clock " << clockTicks << " # " << engine::DateTime::FromTicks(clockTicks).ToIsoText()
      << '\n';
  out << "prefs " << (prefs ? Quoted(*prefs) : std::string("none")) << '\n';
  for (const auto& path : dumps) out << "dump " << Quoted(path) << '\n';
  for (const auto& e : entries) out << EntryText(e) << '\n';
  out << "end " << endFrame << '\n';
  return out.str();
}

// Replaces the whole object, so after a failure it holds whatever was read up to the bad line and
// should not be used. Errors carry the name and line number. Settings may stand anywhere before
// the end line, also between entries.
bool ReplayFile::Parse(const std::string& text, const std::string& name, std::string& error) {
  *this = ReplayFile();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& problem) {
    error = name + ":" + std::to_string(number) + ": " + problem;
    return false;
  };
  if (!std::getline(in, line) || line != kMagic) {
    error = name + " is not a Kestrel Run replay (its first line is not \"" + kMagic + "\")";
    return false;
  }
  number = 1;
  clockTicks = -1;  // none read yet
  bool ended = false;
  bool hasTime = false;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (ended) return fail("nothing may follow the \"end\" line");
    std::string_view rest(line);
    const std::string word(Word(rest));
    // An empty problem means the setting was read, a text says what is wrong with it, and nullopt
    // means the word is no setting and may be the end line or a frame number.
    if (auto problem = ReadSetting(word, rest)) {
      if (!problem->empty()) return fail(*problem);
      continue;
    }
    if (word == "end") {
      if (!Number(rest, endFrame)) return fail("end takes the last frame's number");
      // Entries may reach one frame past the last: with an end of 100, an entry for frame 101
      // passes and one for 102 fails. Entries are in frame order, so testing the last one is
      // enough.
      if (!entries.empty() && entries.back().frame > endFrame + 1)
        return fail("the run ends before its last entry");
      ended = true;
      continue;
    }
    Entry e;
    if (!Number(word, e.frame) || e.frame == 0)
      return fail("unknown line \"" + word + "\" (expected a frame number or a setting)");
    // Several entries may share a frame and keep their order in the file; only going back is
    // refused.
    if (!entries.empty() && e.frame < entries.back().frame)
      return fail("frame " + std::to_string(e.frame) + " comes after frame " +
                  std::to_string(entries.back().frame));
    if (const auto problem = ReadEntry(rest, e); !problem.empty()) return fail(problem);
    // Until a frame time has been read, only entries of frame 1 are accepted, and the first dt
    // must be for frame 1 itself. An input on frame 1 may thus come before "1 dt 0.0166", but a
    // file whose first dt is for frame 2 fails.
    if (!hasTime && (e.kind == Entry::Kind::FrameTime ? e.frame != 1 : e.frame > 1))
      return fail("the first frame has no frame time (dt)");
    hasTime = hasTime || e.kind == Entry::Kind::FrameTime;
    entries.push_back(std::move(e));
  }
  if (clockTicks < 0) return fail("the replay has no start time (clock)");
  if (!ended) return fail("the replay is cut short: there is no \"end\" line");
  // Catches a run with frames but no dt entry at all; a run that ended at frame 0 needs none.
  if (endFrame > 0 && !hasTime) return fail("the first frame has no frame time (dt)");
  if (scene.empty()) return fail("the replay names no first scene");
  return true;
}

// Returns nullopt for a word that is no setting, an empty string when it was read, otherwise the
// problem. A repeated setting replaces the earlier value, except dump, which adds a path.
std::optional<std::string> ReplayFile::ReadSetting(const std::string& word, std::string_view rest) {
  if (word == "seed") {
    if (!Number(rest, seed)) return "seed takes a whole number";
  } else if (word == "scene" || word == "ads" || word == "connectivity-url" ||
             word == "connectivity-marker" || word == "prefs" || word == "dump") {
    // Only the bare word means there were no saved preferences; the quoted text "none" is read as
    // their content.
    if (word == "prefs" && rest == "none") {
      prefs.reset();
      return "";
    }
    const auto value = JsonText(rest);
    if (!value) return word + " takes a text in double quotes";
    if (word == "scene") scene = *value;
    if (word == "ads") ads = *value;
    if (word == "connectivity-url") connectivityUrl = *value;
    if (word == "connectivity-marker") connectivityMarker = *value;
    if (word == "prefs") prefs = *value;
    if (word == "dump") dumps.push_back(*value);
  } else if (word == "ad-load") {
    double seconds = 0;
    if (!Number(rest, seconds) || !(seconds >= 0.0 && seconds <= 600.0))
      return "ad-load takes seconds from 0 to 600";
    adLoadSeconds = static_cast<float>(seconds);
  } else if (word == "ad-overlay") {
    if (rest != "on" && rest != "off") return "ad-overlay takes on or off";
    adOverlay = rest == "on";
  } else if (word == "screen") {
    if (!ScreenSize(rest, screen)) return "screen takes a width and a height in pixels";
  } else if (word == "clock") {
    const auto ticks = Word(rest);
    if (!Number(ticks, clockTicks) || clockTicks < 0 || clockTicks > engine::DateTime::kMaxTicks) {
      // Back to the "none read" mark, since an out-of-range number has already been stored.
      clockTicks = -1;
      return "clock takes the start time in 100-nanosecond ticks";
    }
  } else {
    return std::nullopt;
  }
  return "";
}

bool ReplayFile::Write(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ToText();
  // Closing first flushes the buffer, so the test below also sees a write that fails only then,
  // such as on a full disk.
  out.close();
  if (!out) {
    error = "cannot write the replay " + file.string();
    return false;
  }
  return true;
}

bool ReplayFile::Read(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the replay " + file.string();
    return false;
  }
  std::stringstream text;
  // An empty file leaves the text empty, and Parse then reports that it is not a replay.
  text << in.rdbuf();
  return Parse(text.str(), file.string(), error);
}

}  // namespace app
