#pragma once
// One run of the program: the runtime set up from the options, the first scene loaded,
// then driven headless or in a window.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/prefs/FolderLock.h"

namespace engine {
class InputSource;
class Runtime;
class VirtualClock;
}  // namespace engine

namespace app {

class Autopilot;
class FrameStepper;
class ReplayFile;
class ReplayRecorder;
class VirtualTime;
class ScriptRunner;

class Game {
 public:
  explicit Game(const Options& options);
  ~Game();

  /// Sets up and runs; the process exit code.
  int Run();

  /// Exit status when the saved data could not be written at exit (changes lost).
  static constexpr int kUnsavedExit = 4;

 private:
  class SignalStopStepper;
  /// Shuts the runtime down (which writes the store) and says when that write failed.
  int Finish(int code);
  bool Setup(std::string& error);
  bool LoadFirstScene(std::string& error);
  int RunHeadless();
  int RunWindowed();
  bool WriteDump(const std::vector<std::string>& paths, std::string& error);
  /// --replay: takes the run's settings from the file and puts its saved data in place.
  bool PrepareReplay(const std::filesystem::path& dataDir, std::string& error);
  /// --record: notes what the run starts from, before the first scene.
  void StartRecording(const std::optional<std::string>& prefsText);
  /// The runtime's input source for a run whose own inputs come from `source`.
  void ConnectInput(engine::InputSource* source);
  /// Plays the replay on `frames`; the exit code so far.
  int PlayReplay(FrameStepper& frames);
  /// Writes the dump and the recording; the exit code so far.
  int WriteOutputs(const std::vector<std::string>& paths, int code);

  Options options_;
  engine::FolderLock lock_;  // held for the whole run, before anything in the folder is touched
  std::unique_ptr<engine::Runtime> runtime_;
  engine::VirtualClock* virtualClock_ = nullptr;
  std::unique_ptr<VirtualTime> virtualTime_;
  std::unique_ptr<ScriptRunner> runner_;      // made before the first scene, to see all its lines
  std::unique_ptr<Autopilot> autopilot_;      // between the run's input source and the runtime
  std::unique_ptr<ReplayFile> replay_;        // --replay: the run to play back
  std::unique_ptr<ReplayRecorder> recorder_;  // --record: in front of the autopilot
};

}  // namespace app
