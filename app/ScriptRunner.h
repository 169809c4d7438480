#pragma once
// Runs a script (docs/script-format.md): inputs, clock moves and checks between frames.
//
// The runner is also the run's input source: what a command presses reaches the game at
// the input step of the next frame.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/FrameStepper.h"
#include "engine/core/Log.h"
#include "engine/input/InputSource.h"

namespace engine {
class Runtime;
}

namespace app {

class VirtualTime;

struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;
};

class ScriptRunner : public engine::InputSource, public engine::LogSink {
 public:
  /// Extra commands that other parts of the program provide (click, ad).
  using Handler = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

  ScriptRunner(engine::Runtime& runtime, VirtualTime* clock);
  ~ScriptRunner() override;

  /// Reads and checks the script; false with `error` (file:line: problem).
  bool Load(const std::filesystem::path& file, std::string& error);
  bool LoadText(const std::string& text, const std::string& name, std::string& error);
  void SetHandler(const std::string& command, Handler handler);
  /// Runs one command line now (a replay's recorded commands); false with `error`.
  bool ExecuteText(const std::string& text, FrameStepper& stepper, std::string& error);
  /// Told of each command that changes the run other than through input (clock, set,
  /// click...), as it starts: what a recording must repeat between the same frames.
  void SetWorldListener(std::function<void(const ScriptLine&)> listener) {
    worldListener_ = std::move(listener);
  }
  /// The names of every command, in the order the documentation lists them.
  static std::vector<std::string> CommandNames();
  /// Whether `name` is a command the world listener hears of (what a replay may repeat).
  static bool ChangesWorld(std::string_view name);
  /// Called at the input step of every frame the script runs (before the game sees it).
  void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

  /// Runs every command. Returns false on a failed expectation or command; `error` says
  /// where, what was expected and what was found.
  bool Run(FrameStepper& stepper, std::string& error);
  /// Fields the script asked to be dumped.
  const std::vector<std::string>& dumpPaths() const { return dumpPaths_; }
  bool quitRequested() const { return quit_; }
  /// Game lines held whole: the first scene's, until a script is loaded or frames run.
  size_t heldLines() const { return early_.size(); }

  void Poll(engine::InputState& state, std::vector<bool>& focusChanges) override;
  void Write(const engine::LogEntry& entry) override;

 private:
  /// What a command's handler gets: the line's words, the driver and the error to fill.
  struct Args {
    const std::vector<std::string>& w;
    FrameStepper& stepper;
    std::string& error;
  };
  struct Command {
    const char* name;
    const char* usage;
    size_t minWords;  // the name included
    bool (ScriptRunner::*run)(const Args&);
    bool changesWorld = false;  // repeated by a replay between the same frames
  };
  static const std::vector<Command>& Commands();
  static const Command* FindCommand(std::string_view name);

  bool Execute(const ScriptLine& line, FrameStepper& stepper, std::string& error);
  bool RunFrames(FrameStepper& stepper, long frames);
  bool Keys(const Args& c, size_t from, std::vector<engine::Key>& out);

  // The commands.
  bool Wait(const Args& c);
  bool UntilCommand(const Args& c);
  bool TimeScale(const Args& c);
  bool Quit(const Args& c);
  bool Press(const Args& c);
  bool Hold(const Args& c);
  bool Release(const Args& c);
  bool Swipe(const Args& c);
  bool Tap(const Args& c);
  bool Focus(const Args& c);
  /// Commands other parts of the program provide through SetHandler.
  bool Provided(const Args& c);
  bool Clock(const Args& c);
  bool LoadSceneCommand(const Args& c);
  bool Set(const Args& c);
  bool CallMethod(const Args& c);
  bool Pref(const Args& c);
  bool Expect(const Args& c);
  bool ExpectLog(const Args& c);
  bool ExpectPref(const Args& c);
  bool Dump(const Args& c);
  bool Screenshot(const Args& c);

  bool Until(const std::vector<std::string>& w, size_t conditionStart, FrameStepper& stepper,
             std::string& error);
  bool CheckField(const std::vector<std::string>& words, size_t at, bool& holds,
                  std::string& detail, std::string& error);
  bool ExpectNever(const std::vector<std::string>& w, FrameStepper& stepper, std::string& error);
  bool ExpectNoObject(const std::string& word, std::string& error);
  /// Frames of a duration ("2.5s") or a frame count ("30"); false with `error` when it is not
  /// finite, negative or more than a run may wait.
  bool Frames(const std::string& word, double dt, bool countAllowed, long& frames,
              std::string& error) const;
  /// Notes what a game line means for the script's log checks.
  void Observe(const std::string& line);
  void StartWatching();

  // The game log is not kept: only what the script's log checks can still ask for.
  // `until log` commands run in script order, each from the line after the previous one's
  // match, so one count of matched commands is their whole state; `expect log` asks how
  // many lines so far contained a text, so each such text keeps a count until its last
  // check has run. Lines logged before the script is loaded (the first scene's load) wait
  // in `early_`; once a frame has run without a script, nothing is kept.
  std::vector<std::optional<std::string>> untilTexts_;  // of `until log`, in script order
  size_t untilMatched_ = 0;                             // those whose line has been logged
  size_t untilRun_ = 0;                                 // those run so far
  struct TextCount {
    uint64_t lines = 0;     // game lines so far containing the text
    size_t checksLeft = 0;  // `expect log` commands still to run with it
  };
  std::unordered_map<std::string, TextCount> expectTexts_;
  std::vector<std::string> early_;
  bool watching_ = false;  // a script is loaded
  bool ignoring_ = false;  // the run goes on without a script

  engine::Runtime& runtime_;
  VirtualTime* clock_;
  std::string name_;
  std::vector<ScriptLine> lines_;
  std::vector<std::string> dumpPaths_;
  std::unordered_map<std::string, Handler> handlers_;
  std::vector<std::function<void()>> frameHooks_;
  std::function<void(const ScriptLine&)> worldListener_;
  bool quit_ = false;

  // Input for the coming frames.
  struct PointerStep {
    bool press = false;
    bool release = false;
    glm::vec2 position{0.0f};
  };
  std::vector<engine::Key> pressNext_;
  std::vector<engine::Key> releaseNext_;
  std::vector<engine::Key> holdNext_;
  std::vector<PointerStep> pointerSteps_;
  std::vector<bool> focusNext_;
};

}  // namespace app
