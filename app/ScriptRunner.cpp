/*
 * Runs a text script against the game one line at a time, stepping frames through the FrameStepper
 * it is given. LoadText splits the text into lines of words, and StartWatching notes which log
 * texts they will ask about; Run then hands the lines to Execute in order until one fails or quit_
 * is set. Key, pointer and focus commands fill queues, which Poll empties into the input state
 * when a frame runs. Game log lines arrive through Write and are matched as they come, so a script
 * must be loaded before the lines it checks, save for those logged before the first frame.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/FieldPath.h"
#include "app/ObjectSelector.h"
#include "app/ValueText.h"
#include "app/VirtualTime.h"
#include "engine/core/Runtime.h"
#include "engine/core/SafeCall.h"
#include "engine/core/TextFormat.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Preferences.h"

namespace app {
namespace {

constexpr double kDefaultWithinSeconds = 30.0;
constexpr float kSwipeStepPixels = 25.0f;
/// The most frames one command may run (about 190 days at 60 frames a second).
constexpr long kMaxFrames = 1'000'000'000;

const std::vector<std::string> kOperators = {"=", "==", "!=", "<", "<=", ">", ">="};

bool IsOperator(const std::string& w) {
  return std::find(kOperators.begin(), kOperators.end(), w) != kOperators.end();
}

std::string Join(const std::vector<std::string>& words, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to && i < words.size(); ++i) out += (out.empty() ? "" : " ") + words[i];
  return out;
}

/// "30s", "2.5s", "3m", "6h", "1d"; the unit defaults to seconds.
std::optional<double> Seconds(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double scale = 1.0;
  const char unit = text.back();
  if (unit == 's' || unit == 'm' || unit == 'h' || unit == 'd') {
    // "2.5s" gives 2.5, "3m" 180 and "6h" 21600; a bare "30" has no unit to cut off and keeps the
    // scale of 1.
    scale = unit == 's' ? 1.0 : unit == 'm' ? 60.0 : unit == 'h' ? 3600.0 : 86400.0;
    text.remove_suffix(1);
  }
  const auto value = ValueText::Parse(text);
  if (!value.is_number()) return std::nullopt;
  return value.get<double>() * scale;
}

/// A finite number that fits a 32-bit float.
std::optional<float> FloatOf(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double d = value.get<double>();
  // The range test comes before the cast, because converting a double beyond float's range is
  // undefined. NaN and the infinities stop here too.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(d);
}

/// The text a log check of a script line looks for.
struct LogCheck {
  bool until = false;  // `until log`; else one of the `expect log` forms
  std::optional<std::string> text;
};

// Takes the text from the same word positions that Until and Execute read, so the tally made at
// load agrees with the checks that run later. The result is nullopt for a line that checks no log;
// a check whose text is missing or unquoted is still returned, with its text left as nullopt.
std::optional<LogCheck> LogCheckOf(const std::vector<std::string>& w) {
  auto textAt = [&](size_t i) { return w.size() > i ? Unquote(w[i]) : std::nullopt; };
  if (w.size() < 2) return std::nullopt;
  if (w[0] == "until" && w[1] == "log") return LogCheck{true, textAt(2)};
  if (w[0] != "expect") return std::nullopt;
  if (w[1] == "log") return LogCheck{false, textAt(w.size() > 2 && w[2] == "count" ? 3 : 2)};
  if (w[1] == "no" && w.size() > 2 && w[2] == "log") return LogCheck{false, textAt(3)};
  return std::nullopt;
}

const std::string kLimit = " (a command runs at most " + std::to_string(kMaxFrames) + " frames)";

/// Whole frames of a duration, rounded up; false when the count is not a safe number.
bool FramesFor(double seconds, double dt, const std::string& shown, long& frames,
               std::string& error) {
  if (!std::isfinite(seconds)) {
    error = "\"" + shown + "\" is not a finite duration";
    return false;
  }
  if (seconds < 0) {
    error = "\"" + shown + "\" is a negative duration";
    return false;
  }
  // The 1e-9 absorbs rounding: 2.5s at a sixtieth of a second is 150 frames, and a quotient a hair
  // above that would otherwise become 151.
  const double count = std::ceil(seconds / dt - 1e-9);
  // The test is a negated <= so that NaN, as from 0 / 0, is refused as well.
  if (!(dt > 0.0) || !(count <= static_cast<double>(kMaxFrames))) {
    error = "\"" + shown + "\" is too long at a frame time of " + engine::TextFormat::Double(dt) +
            "s" + kLimit;
    return false;
  }
  // At most 1,000,000,000 reaches this cast, which fits even a long of 32 bits.
  frames = static_cast<long>(std::max(0.0, count));
  return true;
}

bool Holds(const std::string& op, const nlohmann::json& actual, const nlohmann::json& expected) {
  if (op == "=" || op == "==") return ValueText::Equal(actual, expected);
  if (op == "!=") return !ValueText::Equal(actual, expected);
  const auto order = ValueText::Compare(actual, expected);
  // Values that have no order fail all four comparisons, so < and >= can both be false for one
  // pair.
  if (!order) return false;
  if (op == "<") return *order < 0;
  if (op == "<=") return *order <= 0;
  if (op == ">") return *order > 0;
  return *order >= 0;
}

}  // namespace

// From here on the log holds a pointer to this object, which is why the destructor must take it
// out again. clock may be null; the clock command then reports an error.
ScriptRunner::ScriptRunner(engine::Runtime& runtime, VirtualTime* clock)
    : runtime_(runtime), clock_(clock) {
  engine::Log::AddSink(this);
}

ScriptRunner::~ScriptRunner() {
  engine::Log::RemoveSink(this);
}

// A later handler for the same command replaces the earlier one. Execute looks up handlers for
// click, ad, ads and autopilot only.
void ScriptRunner::SetHandler(const std::string& command, Handler handler) {
  handlers_[command] = std::move(handler);
}

// A game log line goes one of three ways: matched at once while a script is watching, stored while
// no frame has run yet, so that a script loaded next still sees the start-up lines, or dropped
// after that. Without the last step the store would grow for the whole run.
void ScriptRunner::Write(const engine::LogEntry& entry) {
  if (entry.channel != engine::LogChannel::Game || ignoring_) return;
  if (watching_) {
    Observe(entry.text);
  } else if (runtime_.time().frameCount > 0) {
    // Frames run and no script was loaded before them: none will be.
    ignoring_ = true;
    early_ = {};
  } else {
    early_.push_back(entry.text);
  }
}

void ScriptRunner::Observe(const std::string& line) {
  // A line ends at most one `until log` wait: the next one looks only at later lines.
  if (untilMatched_ < untilTexts_.size()) {
    const auto& text = untilTexts_[untilMatched_];
    // With waits for "A" and then "B", a line holding both ends only the first wait. A slot
    // without text matches nothing.
    if (text && line.find(*text) != std::string::npos) ++untilMatched_;
  }
  // Lines are counted, not occurrences: a text found twice in one line adds one.
  for (auto& [text, count] : expectTexts_)
    if (line.find(text) != std::string::npos) ++count.lines;
}

// Prepares the log checks of the loaded script: one slot per until log, in script order, and for
// an expected text a count of lines seen and of checks still to come. The stored start-up lines go
// through Observe last, once the texts they are matched against are in place.
void ScriptRunner::StartWatching() {
  untilTexts_.clear();
  untilMatched_ = 0;
  untilRun_ = 0;
  expectTexts_.clear();
  for (const auto& line : lines_) {
    const auto check = LogCheckOf(line.words);
    if (!check) continue;
    if (check->until)
      untilTexts_.push_back(check->text);
    else if (check->text)
      ++expectTexts_[*check->text].checksLeft;
  }
  watching_ = true;
  ignoring_ = false;
  for (const auto& line : early_) Observe(line);
  early_ = {};
}

// An empty file is not an error: it loads as a script without lines.
bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot read the script";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return LoadText(text.str(), file.string(), error);
}

bool ScriptRunner::LoadText(const std::string& text, const std::string& name, std::string& error) {
  // This list has to agree with the commands Execute handles: a word missing here is refused at
  // load, before the script runs a frame. Arguments are looked at only when their line is
  // executed.
  static const std::vector<std::string> kCommands = {
      "wait",  "until", "press", "hold",      "release",    "swipe",    "tap", "click",
      "focus", "ad",    "ads",   "clock",     "scene",      "expect",   "set", "call",
      "pref",  "dump",  "quit",  "timescale", "screenshot", "autopilot"};
  name_ = name;
  lines_.clear();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so that the number in an error matches the file.
    ++number;
    // A # outside quotes starts a comment.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      // A quote after a backslash neither opens nor closes a string, so the # in "a \" # b" is
      // kept.
      if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
      if (line[i] == '#' && !quoted) {
        line.resize(i);
        break;
      }
    }
    std::string splitError;
    auto words = SplitWords(line, splitError);
    if (!splitError.empty()) {
      error = name + ":" + std::to_string(number) + ": " + splitError;
      return false;
    }
    if (words.empty()) continue;
    if (std::find(kCommands.begin(), kCommands.end(), words[0]) == kCommands.end()) {
      error = name + ":" + std::to_string(number) + ": unknown command \"" + words[0] + "\"";
      return false;
    }
    lines_.push_back({number, std::move(words)});
  }
  StartWatching();
  return true;
}

// Feeds what the commands queued into one frame's input. Releases go first, and their list is
// emptied before the presses refill it, so a pressed key stays down for one frame. If it is
// pressed again for the next frame, it goes up and down within the same call.
void ScriptRunner::Poll(engine::InputState& state, std::vector<bool>& focusChanges) {
  if (!watching_ && !ignoring_) {
    ignoring_ = true;  // frames without a script: keep no log
    early_ = {};
  }
  for (const auto& hook : frameHooks_) hook();
  for (engine::Key key : releaseNext_) state.ReleaseKey(key);
  releaseNext_.clear();
  for (engine::Key key : holdNext_) state.PressKey(key);
  holdNext_.clear();
  for (engine::Key key : pressNext_) {
    state.PressKey(key);
    releaseNext_.push_back(key);  // up again at the next frame
  }
  pressNext_.clear();
  // One pointer step is used per frame, so that a press, a move and a release fall in frames of
  // their own.
  if (!pointerSteps_.empty()) {
    const PointerStep step = pointerSteps_.front();
    pointerSteps_.erase(pointerSteps_.begin());
    state.SetPointerPosition(step.position);
    if (step.press) state.PressPointer();
    if (step.release) state.ReleasePointer();
  }
  for (bool lost : focusNext_) focusChanges.push_back(lost);
  focusNext_.clear();
}

// When the stepper cannot go on, the script is marked as finished and Run stops without an error.
// A caller that was still waiting for something, such as Until, makes its own error of the false
// result.
bool ScriptRunner::RunFrames(FrameStepper& stepper, long frames) {
  for (long i = 0; i < frames; ++i) {
    if (!stepper.Step()) {
      quit_ = true;
      return false;
    }
  }
  return true;
}

bool ScriptRunner::Frames(const std::string& word, double dt, bool countAllowed, long& frames,
                          std::string& error) const {
  // Where counts are allowed, "30" is 30 frames and only the suffix s means time, so "3m" is
  // refused. Where they are not, as after within, "30" is 30 seconds and "3m" works.
  if (countAllowed && !word.empty() && word.back() != 's') {
    const auto n = ValueText::Parse(word);
    if (!n.is_number_integer() || n.get<long long>() < 0) {
      error = "\"" + word + "\" is not a whole number of frames or seconds such as 2.5s";
      return false;
    }
    if (n.get<long long>() > kMaxFrames) {
      error = "\"" + word + "\" is too many frames" + kLimit;
      return false;
    }
    frames = static_cast<long>(n.get<long long>());
    return true;
  }
  const auto seconds = Seconds(word);
  if (!seconds) {
    error = "\"" + word + "\" is not a duration such as 2.5s";
    return false;
  }
  return FramesFor(*seconds, dt, word, frames, error);
}

// Stops at the first line that fails and puts the script's name and line number before its
// problem. Once quit_ is set the loop ends with true, whether the quit command set it or a stepper
// that ended the run.
bool ScriptRunner::Run(FrameStepper& stepper, std::string& error) {
  for (const auto& line : lines_) {
    if (quit_) break;
    std::string problem;
    if (!Execute(line, stepper, problem)) {
      error = name_ + ":" + std::to_string(line.number) + ": " + problem;
      return false;
    }
  }
  return true;
}

// Keeps two outcomes apart: the return value tells whether the condition could be read, holds
// whether it is true. The callers differ on an unreadable one: a plain expect fails, while until
// goes on waiting.
bool ScriptRunner::CheckField(const std::vector<std::string>& words, size_t at, bool& holds,
                              std::string& detail, std::string& error) {
  if (words.size() < at + 3 || !IsOperator(words[at + 1])) {
    error = "expected FIELD-PATH = VALUE (or !=, <, <=, >, >=)";
    return false;
  }
  FieldPath path;
  if (!path.Parse(words[at], error)) return false;
  size_t end = words.size();
  // Path, operator, a value of one word and the two words of within make five, so in a shorter
  // line "within" counts as part of the value.
  if (end >= at + 5 && words[end - 2] == "within") end -= 2;
  const auto expected = ValueText::Parse(Join(words, at + 2, end));
  nlohmann::json actual;
  if (!path.Read(runtime_, actual, error)) return false;
  holds = Holds(words[at + 1], actual, expected);
  detail = "expected " + words[at] + " " + words[at + 1] + " " + ValueText::Show(expected) +
           ", found " + ValueText::Show(actual);
  return true;
}

// Waits until a condition holds, testing it before the first frame, so one that already holds
// costs no frames. The time limit becomes a frame count at the stepper's dt: 30s at a sixtieth of
// a second is 1800 frames.
bool ScriptRunner::Until(const ScriptLine& line, size_t conditionStart, FrameStepper& stepper,
                         std::string& error) {
  const auto& w = line.words;
  double within = kDefaultWithinSeconds;
  long maxFrames = 0;
  if (w.size() >= 2 && w[w.size() - 2] == "within") {
    if (!Frames(w.back(), stepper.dt(), false, maxFrames, error)) {
      error = "within: " + error;
      return false;
    }
    within = *Seconds(w.back());
  } else if (!FramesFor(within, stepper.dt(), "30s", maxFrames, error)) {
    return false;
  }
  if (w[conditionStart] == "log") {
    auto text = w.size() > conditionStart + 1 ? Unquote(w[conditionStart + 1]) : std::nullopt;
    if (!text) {
      error = "until log takes a \"quoted text\"";
      return false;
    }
    // An until log takes the next slot StartWatching made, so this count must follow the script's
    // order. A line logged after the one that ended the previous wait ends this one at once, even
    // if it came before this command was reached.
    const size_t index = untilRun_++;
    for (long f = 0;; ++f) {
      if (untilMatched_ > index) return true;
      if (f >= maxFrames) break;
      if (!RunFrames(stepper, 1)) {
        error = "the run ended before a log line contained \"" + *text + "\"";
        return false;
      }
    }
    error = "no log line contained \"" + *text + "\" within " + engine::TextFormat::Double(within) +
            "s";
    return false;
  }
  if (w.size() < conditionStart + 3 || !IsOperator(w[conditionStart + 1])) {
    error = "expected FIELD-PATH = VALUE (or !=, <, <=, >, >=)";
    return false;
  }
  FieldPath path;
  // A malformed path fails here at once; inside check it would look like "not yet" and use up the
  // whole wait.
  if (!path.Parse(w[conditionStart], error)) return false;
  bool holds = false;
  std::string detail;
  // What the path names may not exist yet (a popup still to open): that is "not yet".
  auto check = [&] {
    std::string missing;
    if (!CheckField(w, conditionStart, holds, detail, missing)) {
      holds = false;
      detail = missing;
    }
  };
  check();
  for (long f = 0; !holds && f < maxFrames; ++f) {
    if (!RunFrames(stepper, 1)) {
      error = "the run ended before the condition held: " + detail;
      return false;
    }
    check();
  }
  if (!holds) error = "not within " + engine::TextFormat::Double(within) + "s: " + detail;
  return holds;
}

// Passes when Find gives no object, or when the one found or one of its parents is already marked
// destroyed.
bool ScriptRunner::ExpectNoObject(const std::string& word, std::string& error) {
  const std::string name = Unquote(word) ? *Unquote(word) : word;
  // A misspelt component type would match nothing and so pass, which is why the type is looked up
  // first. substr(1) drops the selector's leading character.
  if (ObjectSelector::IsTypeSelector(name) &&
      !engine::TypeRegistry::Instance().Find(name.substr(1))) {
    error = "\"" + name.substr(1) + "\" is not a component type";
    return false;
  }
  std::string missing;
  const engine::Object* object = ObjectSelector::Find(runtime_, name, missing);
  for (const engine::Object* o = object; o; o = o->parent())
    if (o->destroyed()) return true;  // removed at the end of this frame
  if (!object) return true;
  error = "expected no object " + name + ", found " + object->Path() + " in scene \"" +
          runtime_.activeScene().name() + "\"";
  return false;
}

// Tests the condition after each frame, not before the first, and fails at the first frame where
// it holds. With a count of 0 no frame runs and the check passes.
bool ScriptRunner::ExpectNever(const std::vector<std::string>& w, FrameStepper& stepper,
                               std::string& error) {
  const char* usage = "usage: expect never FIELD-PATH = VALUE for N (frames, or 2.5s)";
  // With a value of one word the line has seven words. A longer value adds words in the middle, so
  // "for" is looked up from the end.
  if (w.size() < 7 || w[w.size() - 2] != "for" || !IsOperator(w[3])) {
    error = usage;
    return false;
  }
  long frames = 0;
  if (!Frames(w.back(), stepper.dt(), true, frames, error)) {
    error = "for: " + error;
    return false;
  }
  // The last two words are cut off here, since CheckField would read them as part of the value.
  const std::vector<std::string> condition(w.begin(), w.end() - 2);
  FieldPath path;
  if (!path.Parse(condition[2], error)) return false;
  const std::string& object = path.objectName();
  // An unknown type would be passed over in each frame below, and the check would succeed without
  // having tested anything.
  if (ObjectSelector::IsTypeSelector(object) &&
      !engine::TypeRegistry::Instance().Find(object.substr(1))) {
    error = "\"" + object.substr(1) + "\" is not a component type";
    return false;
  }
  for (long f = 1; f <= frames; ++f) {
    if (!RunFrames(stepper, 1)) return true;  // the run ends here, as a wait would
    // While the object is not there the condition does not hold; a field it lacks is a fault.
    std::string missing;
    if (!ObjectSelector::Find(runtime_, object, missing)) continue;
    bool holds = false;
    std::string detail;
    if (!CheckField(condition, 2, holds, detail, error)) return false;
    if (holds) {
      error = "expected never " + w[2] + " " + w[3] + " " + Join(w, 4, w.size() - 2) + " for " +
              w.back() + ", it held at frame " + std::to_string(f) + " of " +
              std::to_string(frames) + ": " + detail;
      return false;
    }
  }
  return true;
}

// Carries out one line, chosen by its first word; false with error means that the line failed.
// Commands such as hold, focus, set and timescale return without running a frame, so their effect
// on the game shows when a later command runs one.
bool ScriptRunner::Execute(const ScriptLine& line, FrameStepper& stepper, std::string& error) {
  const auto& w = line.words;
  const std::string& cmd = w[0];
  auto need = [&](size_t n, const char* usage) {
    if (w.size() >= n) return true;
    error = std::string("usage: ") + usage;
    return false;
  };
  auto keys = [&](size_t from, std::vector<engine::Key>& out) {
    for (size_t i = from; i < w.size(); ++i) {
      auto key = engine::KeyFromName(w[i]);
      if (!key) {
        error = "unknown key \"" + w[i] + "\" (Left, Right, Up, Down, Space, Return, Escape, A..Z)";
        return false;
      }
      out.push_back(*key);
    }
    return true;
  };

  if (cmd == "wait") {
    if (!need(2, "wait N | wait 2.5s")) return false;
    long frames = 0;
    if (!Frames(w[1], stepper.dt(), true, frames, error)) {
      error = "wait: " + error;
      return false;
    }
    // The result is not used: a run that ends during a wait sets quit_ and is no failure of the
    // script.
    RunFrames(stepper, frames);
    return true;
  }
  if (cmd == "press") {
    if (!need(2, "press KEY [KEY...]") || !keys(1, pressNext_)) return false;
    // The named keys go down together in this one frame, and Poll releases them at the next one.
    RunFrames(stepper, 1);
    return true;
  }
  // hold and release run no frame and take effect in the next one. Poll handles releases first, so
  // holding and then releasing one key needs a frame between the two commands; without it the key
  // ends up held.
  if (cmd == "hold") return need(2, "hold KEY") && keys(1, holdNext_);
  if (cmd == "release") return need(2, "release KEY") && keys(1, releaseNext_);
  if (cmd == "swipe") {
    if (!need(2, "swipe up|down|left|right")) return false;
    glm::vec2 dir{0.0f};
    if (w[1] == "up")
      dir = {0, 1};
    else if (w[1] == "down")
      dir = {0, -1};
    else if (w[1] == "left")
      dir = {-1, 0};
    else if (w[1] == "right")
      dir = {1, 0};
    else {
      error = "swipe up|down|left|right";
      return false;
    }
    // On a 540 by 960 screen a swipe up presses at (270, 480), moves to y 505, 530 and 555 and
    // lets go at 555: five steps, one per frame. Up is +y, as the origin is at the bottom left.
    const glm::vec2 start = glm::vec2(runtime_.screenSize()) * 0.5f;
    pointerSteps_.push_back({true, false, start});
    for (int i = 1; i <= 3; ++i)
      pointerSteps_.push_back(
          {false, false, start + dir * (kSwipeStepPixels * static_cast<float>(i))});
    pointerSteps_.push_back({false, true, start + dir * (kSwipeStepPixels * 3.0f)});
    RunFrames(stepper, static_cast<long>(pointerSteps_.size()));
    return true;
  }
  if (cmd == "tap") {
    if (!need(3, "tap X Y")) return false;
    const auto x = FloatOf(ValueText::Parse(w[1]));
    const auto y = FloatOf(ValueText::Parse(w[2]));
    if (!x || !y) {
      error = "tap takes pixel coordinates, origin bottom-left";
      return false;
    }
    const glm::vec2 at(*x, *y);
    pointerSteps_.push_back({true, false, at});
    pointerSteps_.push_back({false, true, at});
    // Two frames are needed, since Poll takes the press and the release one at a time.
    RunFrames(stepper, 2);
    return true;
  }
  if (cmd == "focus") {
    if (!need(2, "focus lost|gained")) return false;
    if (w[1] != "lost" && w[1] != "gained") {
      error = "focus lost|gained";
      return false;
    }
    focusNext_.push_back(w[1] == "lost");
    return true;
  }
  if (cmd == "click" || cmd == "ad" || cmd == "ads" || cmd == "autopilot") {
    auto it = handlers_.find(cmd);
    if (it == handlers_.end()) {
      error = cmd + " is not available in this build";
      return false;
    }
    return it->second(std::vector<std::string>(w.begin() + 1, w.end()), error);
  }
  if (cmd == "clock") {
    if (!need(2, "clock +3m | clock +6h | clock 2026-12-24T08:00:00")) return false;
    if (!clock_) {
      error = "the wall clock is the device's; clock needs a headless run";
      return false;
    }
    if (w[1][0] == '+' || w[1][0] == '-') {
      // The sign is cut off here and applied below: "+3m" jumps 180 seconds ahead, "-6h" 21600
      // seconds back.
      auto s = Seconds(std::string_view(w[1]).substr(1));
      if (!s || !std::isfinite(*s)) {
        error = "clock takes +N[s|m|h|d] or a local date-time";
        return false;
      }
      clock_->Jump(engine::TimeSpan::FromSeconds(w[1][0] == '-' ? -*s : *s));
      return true;
    }
    auto at = engine::DateTime::ParseIsoLocal(Join(w, 1, w.size()));
    if (!at) {
      error = "clock takes +N[s|m|h|d] or a local date-time such as 2026-12-24T08:00:00";
      return false;
    }
    clock_->SetNow(*at);
    return true;
  }
  if (cmd == "scene") {
    if (!need(2, "scene NAME")) return false;
    const std::string name = Unquote(w[1]) ? *Unquote(w[1]) : Join(w, 1, w.size());
    if (!runtime_.sceneList().IndexOf(name)) {
      error = "no scene \"" + name + "\" in the scene list";
      return false;
    }
    runtime_.LoadScene(name);
    // During playback the stepper is the ReplayPlayer, so this frame is run by a Step nested
    // inside the Step that started the command.
    RunFrames(stepper, 1);
    return true;
  }
  if (cmd == "expect") {
    if (!need(2,
              "expect log \"TEXT\" | expect log count \"TEXT\" = N | expect pref KEY = VALUE | "
              "expect scene NAME | expect no OBJECT | expect FIELD-PATH = VALUE | "
              "expect never FIELD-PATH = VALUE for N"))
      return false;
    if (w[1] == "log" || (w[1] == "no" && w.size() > 2 && w[2] == "log")) {
      const bool negate = w[1] == "no";
      const bool count = !negate && w.size() > 2 && w[2] == "count";
      const size_t at = negate || count ? 3 : 2;
      auto text = w.size() > at ? Unquote(w[at]) : std::nullopt;
      if (!text) {
        error = "expect log takes a \"quoted text\"";
        return false;
      }
      uint64_t lines = 0;
      if (auto it = expectTexts_.find(*text); it != expectTexts_.end()) {
        // The count is copied before its entry may be erased. It covers the lines seen since
        // watching began, start-up lines included, and is not reset between checks. After the last
        // check of a text Observe no longer has to search for it.
        lines = it->second.lines;
        if (--it->second.checksLeft == 0) expectTexts_.erase(it);  // no later check needs it
      }
      if (count) {
        // A line of another shape gives null here, which the next test refuses together with an N
        // that is not a number.
        const auto expected = w.size() == 6 && IsOperator(w[4]) ? ValueText::Parse(w[5]) : nullptr;
        if (!expected.is_number()) {
          error = "usage: expect log count \"TEXT\" = N (or !=, <, <=, >, >=)";
          return false;
        }
        if (!Holds(w[4], nlohmann::json(lines), expected)) {
          error = "expected " + w[4] + " " + ValueText::Show(expected) +
                  " log lines containing \"" + *text + "\", found " + std::to_string(lines);
          return false;
        }
        return true;
      }
      const bool found = lines > 0;
      if (found == negate) {
        error = negate ? "expected no log line containing \"" + *text + "\", found one"
                       : "expected a log line containing \"" + *text + "\", found none";
        return false;
      }
      return true;
    }
    if (w[1] == "no") {
      if (w.size() != 3) {
        error = "usage: expect no OBJECT | expect no log \"TEXT\"";
        return false;
      }
      return ExpectNoObject(w[2], error);
    }
    if (w[1] == "never") return ExpectNever(w, stepper, error);
    if (w[1] == "scene") {
      if (!need(3, "expect scene NAME")) return false;
      const std::string want = Unquote(w[2]) ? *Unquote(w[2]) : Join(w, 2, w.size());
      if (runtime_.activeScene().name() != want) {
        error = "expected scene \"" + want + "\", found \"" + runtime_.activeScene().name() + "\"";
        return false;
      }
      return true;
    }
    if (w[1] == "pref") {
      if (!need(5, "expect pref KEY = VALUE") || !IsOperator(w[3])) {
        error = "usage: expect pref KEY = VALUE";
        return false;
      }
      const std::string key = Unquote(w[2]) ? *Unquote(w[2]) : w[2];
      const auto all = runtime_.prefs().ToJson();
      // A missing key is compared as null, and the message below then says that there is no such
      // key.
      const nlohmann::json actual = all.contains(key) ? all[key] : nlohmann::json(nullptr);
      const auto expected = ValueText::Parse(Join(w, 4, w.size()));
      if (!Holds(w[3], actual, expected)) {
        error = "expected pref " + key + " " + w[3] + " " + ValueText::Show(expected) + ", found " +
                (actual.is_null() ? std::string("no such key") : ValueText::Show(actual));
        return false;
      }
      return true;
    }
    bool holds = false;
    std::string detail;
    if (!CheckField(w, 1, holds, detail, error)) return false;
    if (!holds) error = detail;
    return holds;
  }
  if (cmd == "until") {
    if (!need(3, "until log \"TEXT\" [within 30s] | until FIELD-PATH = VALUE [within 30s]"))
      return false;
    return Until(line, 1, stepper, error);
  }
  if (cmd == "set") {
    if (!need(3, "set FIELD-PATH VALUE")) return false;
    FieldPath path;
    if (!path.Parse(w[1], error)) return false;
    return path.Write(runtime_, ValueText::Parse(Join(w, 2, w.size())), error);
  }
  if (cmd == "call") {
    if (!need(2, "call OBJECT.Component.Method [ARG]")) return false;
    const std::string& target = w[1];
    // The target is split from the right, so the object's part may itself contain dots:
    // A.B.Comp.Run calls Run on the component Comp of the object A.B.
    const auto lastDot = target.rfind('.');
    const auto typeDot =
        lastDot == std::string::npos ? std::string::npos : target.rfind('.', lastDot - 1);
    if (typeDot == std::string::npos) {
      error = "usage: call OBJECT.Component.Method [ARG]";
      return false;
    }
    std::string objectName = target.substr(0, typeDot);
    if (auto unq = Unquote(objectName)) objectName = *unq;
    const std::string typeName = target.substr(typeDot + 1, lastDot - typeDot - 1);
    const std::string methodName = target.substr(lastDot + 1);
    engine::Object* object = ObjectSelector::Find(runtime_, objectName, error);
    if (!object) return false;
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Find(typeName);
    // An unknown type ends in the same error as an absent component, so type is not null once the
    // check below has passed.
    engine::Component* component = type ? object->GetComponent(*type) : nullptr;
    if (!component) {
      error = "\"" + objectName + "\" has no component " + typeName;
      return false;
    }
    const engine::MethodInfo* method = type->FindMethod(methodName);
    if (!method) {
      error = typeName + " has no method " + methodName;
      return false;
    }
    const bool hasArg = w.size() > 2;
    if (method->arity == 1 && !hasArg) {
      error = typeName + "." + methodName + " takes an argument (" + method->argTypeName + ")";
      return false;
    }
    const auto arg = ValueText::Parse(Join(w, 2, w.size()));
    if (ValueText::BeyondFloat(arg)) {
      error = ValueText::Show(arg) + " is too large for a game value";
      return false;
    }
    ScriptRefResolver resolver(runtime_);
    std::string callError;
    engine::SafeCall(*component, methodName, [&] {
      // arg exists even when the line gave no argument, so a null pointer tells the method that
      // there was none. The method's error text leaves the lambda through callError.
      callError = method->call(*component, hasArg ? &arg : nullptr, &resolver);
    });
    if (!callError.empty()) error = typeName + "." + methodName + ": " + callError;
    return callError.empty();
  }
  if (cmd == "pref") {
    if (!need(4, "pref int|float|string KEY VALUE")) return false;
    const std::string key = Unquote(w[2]) ? *Unquote(w[2]) : w[2];
    const auto value = ValueText::Parse(Join(w, 3, w.size()));
    auto& prefs = runtime_.prefs();
    // 3000000000 does not fit 32 bits and 2.5 is not whole, so both fall through to the usage
    // error instead of being cut to fit.
    if (w[1] == "int" && value.is_number_integer() && value.get<long long>() >= INT32_MIN &&
        value.get<long long>() <= INT32_MAX) {
      prefs.SetInt(key, static_cast<int32_t>(value.get<long long>()));
    } else if (w[1] == "float" && value.is_number() &&
               (!std::isfinite(value.get<double>()) || FloatOf(value))) {
      // Not a number and the infinities are floats too; only finite values too large are not.
      prefs.SetFloat(key, static_cast<float>(value.get<double>()));
    } else if (w[1] == "string") {
      // A value that does not read as a string is stored as its words, joined by single spaces: 5
      // becomes the text "5".
      prefs.SetString(key, value.is_string() ? value.get<std::string>() : Join(w, 3, w.size()));
    } else {
      error = "usage: pref int KEY 3 | pref float KEY 2.5 | pref string KEY \"text\"";
      return false;
    }
    return true;
  }
  if (cmd == "dump") {
    if (!need(2, "dump FIELD-PATH")) return false;
    FieldPath path;
    if (!path.Parse(w[1], error)) return false;
    // Only the form of the path has been checked; no value is read at this point.
    dumpPaths_.push_back(w[1]);
    return true;
  }
  if (cmd == "screenshot") {
    if (!need(2, "screenshot FILE")) return false;
    const std::string file = Unquote(w[1]) ? *Unquote(w[1]) : w[1];
    return stepper.Screenshot(file, error);
  }
  if (cmd == "timescale") {
    if (!need(2, "timescale X")) return false;
    const auto scale = FloatOf(ValueText::Parse(w[1]));
    // 0 is accepted; NaN and numbers beyond a float's range have already become nullopt.
    if (!scale || *scale < 0.0f) {
      error = "timescale takes a number, 0 or more";
      return false;
    }
    runtime_.SetTimeScale(*scale);
    return true;
  }
  if (cmd == "quit") {
    // Run tests this flag before the next line and then ends with success.
    quit_ = true;
    return true;
  }
  // A line that came through LoadText does not get here, as its first word was found in kCommands.
  error = "unknown command \"" + cmd + "\"";
  return false;
}

}  // namespace app
