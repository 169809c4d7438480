#pragma once
// Plays a recorded run back (--replay): the run's input source, and the driver of its
// frames. Before each frame it runs the script commands recorded for it; each frame gets
// its recorded real time; at the frame's input step it feeds the recorded events.
#include <cstdint>
#include <string>

#include "app/FrameStepper.h"
#include "app/ReplayFile.h"
#include "engine/input/InputSource.h"

namespace engine {
class Runtime;
}

namespace app {

class ScriptRunner;

class ReplayPlayer : public engine::InputSource, public FrameStepper {
 public:
  /// `frames` runs the frames (headless or in a window); `runner` runs recorded commands.
  ReplayPlayer(engine::Runtime& runtime, const ReplayFile& file, ScriptRunner& runner,
               FrameStepper& frames);

  /// The next recorded frame; false after the last one, when the driver ends the run, or
  /// when a recorded command fails (error() says which).
  bool Step() override;
  bool StepWith(double seconds) override { return frames_.StepWith(seconds); }
  double dt() const override { return frames_.dt(); }
  bool Screenshot(const std::filesystem::path& file, std::string& error) override {
    return frames_.Screenshot(file, error);
  }
  /// Why the replay stopped early: a recorded command that did not run as it had.
  const std::string& error() const { return error_; }

  void Poll(engine::InputState& state, std::vector<bool>& focusChanges) override;

 private:
  engine::Runtime& runtime_;
  const ReplayFile& file_;
  ScriptRunner& runner_;
  FrameStepper& frames_;
  size_t cursor_ = 0;
  double seconds_ = 0.0;
  std::string error_;
};

}  // namespace app
