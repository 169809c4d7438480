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

  /// Runs every command. Returns false on a failed expectation or command; `error` says
  /// where, what was expected and what was found.
  bool Run(FrameStepper& stepper, std::string& error);
  /// Fields the script asked to be dumped.
  const std::vector<std::string>& dumpPaths() const { return dumpPaths_; }
  bool quitRequested() const { return quit_; }

  void Poll(engine::InputState& state, std::vector<bool>& focusChanges) override;
  void Write(const engine::LogEntry& entry) override;

 private:
  bool Execute(const ScriptLine& line, FrameStepper& stepper, std::string& error);
  bool RunFrames(FrameStepper& stepper, long frames);
  bool Until(const ScriptLine& line, size_t conditionStart, FrameStepper& stepper,
             std::string& error);
  bool CheckField(const std::vector<std::string>& words, size_t at, bool& holds,
                  std::string& detail, std::string& error);
  /// Index of the first game line at or after `from` containing `text`, or -1.
  long FindLog(const std::string& text, size_t from) const;

  engine::Runtime& runtime_;
  VirtualTime* clock_;
  std::string name_;
  std::vector<ScriptLine> lines_;
  std::vector<std::string> dumpPaths_;
  std::vector<std::string> gameLines_;
  size_t logCursor_ = 0;  // `until log` looks at lines after the last one it matched
  std::unordered_map<std::string, Handler> handlers_;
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
