/*
 * Takes the program from its options to its exit code. Run locks the data folder, prepares a
 * replay if there is one, opens the log, builds the runtime, connects script, autopilot and
 * recorder, loads the first scene and hands over to the headless or the windowed loop. Both loops
 * drive frames through a FrameStepper, write the dump and the recording while the scene is still
 * there, and only then shut the runtime down. options_ changes on the way: a replay overwrites
 * part of it and a recording fills in the seed, both before Setup reads it.
 */
#include "app/Game.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/Autopilot.h"
#include "app/ConsoleLog.h"
#include "app/ContentFolder.h"
#include "app/FieldPath.h"
#include "app/HeadlessStepper.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "app/SceneChoice.h"
#include "app/ScriptRunner.h"
#include "app/ServiceSetup.h"
#include "app/VirtualTime.h"
#include "app/WindowedDriver.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemClock.h"
#include "engine/core/VirtualClock.h"
#include "engine/input/SdlInputSource.h"
#include "engine/prefs/Preferences.h"

namespace app {
namespace {

// 0 means that no signal has come. The handler only stores the number, in a type that may be
// written there; the work is left to the code between frames.
volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
  stopSignal = signal;
}

// A second signal while the store is written ends the process the usual way.
void CatchStopSignals() {
  stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // Works per signal: once SIGINT has been caught, the next SIGINT has its default action, while
  // SIGTERM still has its handler.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

// Ends a headless run at the frame boundary after SIGINT or SIGTERM, so that the normal
// exit path (dump, shutdown, the store written) still runs.
class Game::SignalStopStepper : public FrameStepper {
 public:
  explicit SignalStopStepper(FrameStepper& inner) : inner_(inner) {}
  // The signal is tested ahead of the inner step, so a frame already begun is finished and no new
  // one starts.
  bool Step() override { return stopSignal == 0 && inner_.Step(); }
  bool StepWith(double seconds) override { return stopSignal == 0 && inner_.StepWith(seconds); }
  double dt() const override { return inner_.dt(); }
  bool Screenshot(const std::filesystem::path& file, std::string& error) override {
    return inner_.Screenshot(file, error);
  }

 private:
  FrameStepper& inner_;
};

Game::Game(const Options& options) : options_(options) {}
Game::~Game() = default;

// Gives 2 when the run cannot be set up, 1 when the WAV file cannot be written and 3 when no first
// scene loads; after that the code comes from the chosen loop.
int Game::Run() {
  if (options_.headless && options_.script.empty() && !options_.frames && options_.replay.empty()) {
    std::cerr << "kestrel: --headless needs --script FILE or --frames N (there is no player to "
                 "wait for)\n";
    return 2;
  }
  const auto dataDir =
      options_.dataDir.empty() ? engine::Preferences::DefaultDataDir() : options_.dataDir;
  std::string error;
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) {
    std::cerr << "kestrel: cannot make the data folder " << dataDir.string() << ": " << ec.message()
              << '\n';
    return 2;
  }
  // Before the log file is opened: a second copy must not even truncate the first's log.
  if (!lock_.Acquire(dataDir, error)) {
    std::cerr << "kestrel: " << error << '\n';
    return 2;
  }
  // Needs the lock, because it replaces prefs.json, and has to come before Setup, which seeds the
  // random numbers from options_.
  if (!options_.replay.empty() && !PrepareReplay(dataDir, error)) {
    std::cerr << "kestrel: " << error << '\n';
    return 2;
  }
  std::optional<std::string> prefsText;
  // Read before the runtime exists, so the recording holds the saved data as this run found it.
  // Without the file prefsText stays empty.
  if (!options_.record.empty()) {
    if (!options_.seed) options_.seed = std::random_device{}();  // a replay needs the seed
    if (std::ifstream in(dataDir / "prefs.json", std::ios::binary); in) {
      std::stringstream text;
      text << in.rdbuf();
      prefsText = text.str();
    }
  }
  // Lives until Run returns, so the sink is still registered during the shutdown in Finish.
  ConsoleLog log(!options_.quiet, dataDir / "kestrel.log");
  if (!Setup(error)) {
    std::cerr << "kestrel: " << error << '\n';
    return 2;
  }
  // Set ahead of the services and the first scene, so that both start with the recorded size.
  if (replay_) runtime_->SetScreenSize(replay_->screen);
  runner_ = std::make_unique<ScriptRunner>(*runtime_, virtualTime_.get());
  SetUpServices(*runtime_, options_, *runner_, !options_.headless);
  if (!options_.wavOutput.empty() && !runtime_->GetSystem<engine::AudioSystem>().capturing()) {
    std::cerr << "kestrel: cannot write the WAV file " << options_.wavOutput.string() << '\n';
    return 1;
  }
  autopilot_ = std::make_unique<Autopilot>(*runtime_);
  autopilot_->SetEnabled(options_.autopilot);
  runner_->SetHandler("autopilot",
                      [this](const std::vector<std::string>& args, std::string& error) {
                        return autopilot_->Command(args, error);
                      });
  // Comes before the scene is loaded, so the clock and screen size noted are those the scene
  // starts with.
  if (!options_.record.empty()) StartRecording(prefsText);
  if (!LoadFirstScene(error)) {
    std::cerr << "kestrel: " << error << '\n';
    return 3;
  }
  return options_.headless ? RunHeadless() : RunWindowed();
}

bool Game::Setup(std::string& error) {
  engine::RuntimeConfig config;
  // The option wins over KESTREL_CONTENT, which counts only when it is not empty; the default
  // folder comes last.
  if (!options_.contentDir.empty())
    config.contentDir = options_.contentDir;
  else if (const char* env = std::getenv("KESTREL_CONTENT"); env && *env)
    config.contentDir = env;
  else
    config.contentDir = ContentFolder::Default();
  if (!std::filesystem::is_directory(config.contentDir)) {
    error = "no content folder at " + config.contentDir.string() + " (use --content DIR)";
    return false;
  }
  config.dataDir =
      options_.dataDir.empty() ? engine::Preferences::DefaultDataDir() : options_.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(config.dataDir, ec);
  if (ec) {
    error = "cannot make the data folder " + config.dataDir.string() + ": " + ec.message();
    return false;
  }
  // A recorded run must load at the same frames when it is played again.
  config.deterministicLoads =
      options_.headless || !options_.record.empty() || !options_.replay.empty();
  // Before the runtime: its systems, made with it, take their own seeds from this one.
  if (options_.seed) engine::Random::Shared().Seed(*options_.seed);
  runtime_ = std::make_unique<engine::Runtime>(config);

  // Headless, scripted and recorded runs keep a virtual wall clock: a script can move it,
  // and a replay sees the same times.
  if (options_.headless || !options_.script.empty() || !options_.clock.empty() ||
      !options_.record.empty() || replay_) {
    // --clock outranks the replay's recorded time, which outranks the present time. A windowed run
    // with none of these options skips this block, and virtualClock_ and virtualTime_ stay null.
    engine::DateTime start =
        replay_ ? engine::DateTime::FromTicks(replay_->clockTicks) : engine::SystemClock().Now();
    if (!options_.clock.empty()) {
      auto parsed = engine::DateTime::ParseIsoLocal(options_.clock);
      if (!parsed) {
        error = "--clock takes a local date-time such as 2026-12-23T15:04:05, not \"" +
                options_.clock + "\"";
        return false;
      }
      start = *parsed;
    }
    auto clock = std::make_unique<engine::VirtualClock>(start);
    // Taken before the move, which hands the clock to the runtime. virtualClock_ does not own it,
    // and virtualTime_ is built on the same object, so neither may be used once the runtime has
    // dropped it.
    virtualClock_ = clock.get();
    runtime_->SetClock(std::move(clock));
    virtualTime_ = std::make_unique<VirtualTime>(*virtualClock_);
  }
  return true;
}

bool Game::LoadFirstScene(std::string& error) {
  auto& scenes = runtime_->sceneList();
  std::string name = options_.scene;
  // The size test asks for at least one character before the ending, so a bare ".json" is looked
  // up as a scene name.
  const bool isFile = name.size() > 5 && name.substr(name.size() - 5) == ".json";
  if (isFile) {
    const std::filesystem::path file(name);
    if (!std::filesystem::is_regular_file(file)) {
      error = "no scene file " + name;
      return false;
    }
    name = file.stem().string();
    // The file joins the list under its stem, so levels/test.json is loaded as test by the same
    // call as a listed scene.
    scenes.Add(name, file);
  } else if (name.empty()) {
    // With no scene named, the first in the list is used; StartRecording makes the same choice for
    // the recording.
    const std::string* first = scenes.NameAt(0);
    if (!first) {
      error = "the scene list is empty (" +
              (runtime_->config().contentDir / "scenes" / "index.json").string() + ")";
      return false;
    }
    name = *first;
  } else if (!scenes.IndexOf(name)) {
    error = SceneChoice::Unknown(scenes, name);
    return false;
  }
  if (!runtime_->LoadSceneImmediately(name)) {
    error = "cannot load scene \"" + name + "\": " + runtime_->lastLoadError();
    return false;
  }
  return true;
}

int Game::RunHeadless() {
  HeadlessStepper frames(*runtime_, virtualTime_.get(), options_.dt, options_.frames);
  SignalStopStepper stepper(frames);
  // Until here a signal ends the process in the usual way; from here on the stepper notices it at
  // the next frame.
  CatchStopSignals();
  ScriptRunner& runner = *runner_;
  int code = 0;
  std::string error;
  if (replay_) {
    code = PlayReplay(stepper);
  } else {
    ConnectInput(&runner);
    if (!options_.script.empty()) {
      if (!runner.Load(options_.script, error)) {
        std::cerr << "kestrel: " << error << '\n';
        return 2;
      }
      // A signal makes Step answer false, which may end the script with an error of its own. That
      // error is dropped in favour of the signal message below.
      if (!runner.Run(stepper, error) && stopSignal == 0) {
        std::cerr << "kestrel: " << error << '\n';
        code = 1;
      }
    } else {
      // Run refuses a headless start without a script, a replay or a frame limit, so a limit is
      // set here and the loop ends even without a signal.
      while (stepper.Step()) {
      }
    }
  }
  // Copied once, so that the message and the exit code agree even if another signal comes in
  // between.
  const int signal = stopSignal;
  if (signal != 0) {
    std::cerr << "kestrel: stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM")
              << "; writing the saved data before leaving\n";
    // The shell's convention for a run ended by a signal: SIGINT, number 2, gives 130 and SIGTERM,
    // number 15, gives 143. It replaces the code the run had so far.
    code = 128 + signal;
  }
  // Has to come before Finish, since the dump reads its fields from the objects of the running
  // scene.
  code = WriteOutputs(replay_ ? replay_->dumps : runner.dumpPaths(), code);
  runtime_->SetInputSource(nullptr);
  code = Finish(code);  // a signal that comes while the store is written is only noted
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  return code;
}

// Chains the source through the autopilot to the runtime. A recorder goes in last, next to the
// runtime, so that it is behind the autopilot and not just behind the script or the player.
void Game::ConnectInput(engine::InputSource* source) {
  autopilot_->SetSource(source);
  if (recorder_) {
    recorder_->SetSource(autopilot_.get());
    runtime_->SetInputSource(recorder_.get());
  } else {
    runtime_->SetInputSource(autopilot_.get());
  }
}

int Game::PlayReplay(FrameStepper& frames) {
  ReplayPlayer player(*runtime_, *replay_, *runner_, frames);
  // Feeds the runtime directly, past the autopilot and any recorder that ConnectInput would put in
  // between.
  runtime_->SetInputSource(&player);
  while (player.Step()) {
  }
  // The player is a local object, so the runtime has to let go of it before this method returns.
  runtime_->SetInputSource(nullptr);
  if (player.error().empty()) return 0;
  std::cerr << "kestrel: " << options_.replay.string() << ": " << player.error() << '\n';
  return 1;
}

// A failure here sets the code to 1 only when it was 0, so an earlier failure or a signal's code
// is kept. The recording is still written when the dump fails.
int Game::WriteOutputs(const std::vector<std::string>& paths, int code) {
  std::string error;
  if (!WriteDump(paths, error)) {
    std::cerr << "kestrel: " << error << '\n';
    if (code == 0) code = 1;
  }
  if (recorder_ && !recorder_->Write(options_.record, paths, error)) {
    std::cerr << "kestrel: " << error << '\n';
    if (code == 0) code = 1;
  }
  return code;
}

bool Game::PrepareReplay(const std::filesystem::path& dataDir, std::string& error) {
  replay_ = std::make_unique<ReplayFile>();
  if (!replay_->Read(options_.replay, error)) return false;
  // The recorded settings take the place of the given ones, so LoadFirstScene, for one, needs no
  // case for replays.
  options_.scene = replay_->scene;
  options_.seed = replay_->seed;
  options_.ads = replay_->ads;
  options_.adLoadSeconds = replay_->adLoadSeconds;
  options_.connectivityUrl = replay_->connectivityUrl;
  options_.connectivityMarker = replay_->connectivityMarker;
  options_.adOverlay = replay_->adOverlay;
  // The run starts from the saved data it started from, the data folder's own put aside.
  const auto file = dataDir / "prefs.json";
  std::error_code ec;
  // Removed even when nothing takes its place: a recording without saved data has to start without
  // any. A file that is not there is no error.
  std::filesystem::remove(file, ec);
  if (!replay_->prefs) return true;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << *replay_->prefs;
  // Closed before the test, because buffered text may fail to reach the disk only at this point.
  out.close();
  if (!out) {
    error = "cannot write the replay's saved data to " + file.string();
    return false;
  }
  return true;
}

void Game::StartRecording(const std::optional<std::string>& prefsText) {
  ReplayFile start;
  start.seed = options_.seed.value_or(0);
  // If the list is empty too, the name stays empty, and LoadFirstScene then stops the run.
  start.scene = runtime_->sceneList().NameAt(0) && options_.scene.empty()
                    ? *runtime_->sceneList().NameAt(0)
                    : options_.scene;
  start.ads = options_.ads;
  start.adLoadSeconds = options_.adLoadSeconds;
  start.connectivityUrl = options_.connectivityUrl;
  start.connectivityMarker = options_.connectivityMarker;
  // Stored as a definite value, because the default depends on the run having a window: a windowed
  // recording then keeps its overlay setting when it is replayed headless.
  start.adOverlay = options_.adOverlay.value_or(!options_.headless);
  start.screen = runtime_->screenSize();
  start.clockTicks = virtualClock_ ? virtualClock_->Now().Ticks() : 0;
  start.prefs = prefsText;
  // virtualTime_ is not null here, since Setup makes it whenever a recording is asked for.
  recorder_ = std::make_unique<ReplayRecorder>(*runtime_, *virtualTime_, std::move(start));
  runner_->SetWorldListener([this](const ScriptLine& line) {
    std::string text;
    // Joins the words with single spaces, so the script line's own spacing is not kept.
    for (const auto& word : line.words) text += (text.empty() ? "" : " ") + word;
    recorder_->RecordCommand(text);
  });
}

int Game::Finish(int code) {
  runtime_->Shutdown();
  auto& prefs = runtime_->prefs();
  // Asked after Shutdown: changes still marked dirty by then did not reach the file.
  if (!prefs.Dirty()) return code;
  std::cerr << "kestrel: the saved data could not be written to " << prefs.File().string()
            << (prefs.lastWriteError().empty() ? "" : " (" + prefs.lastWriteError() + ")")
            << "; the changes of this run are lost\n";
  // The special code is used only when nothing else went wrong, so it never hides an earlier
  // failure.
  return code == 0 ? kUnsavedExit : code;
}

int Game::RunWindowed() {
  ScriptRunner& runner = *runner_;
  std::string error;
  // Loaded before the window opens, so a script that cannot be read ends the run without one.
  if (!options_.script.empty() && !runner.Load(options_.script, error)) {
    std::cerr << "kestrel: " << error << '\n';
    return 2;
  }
  WindowedDriver driver(*runtime_, virtualTime_.get(), options_);
  if (!driver.Open(error)) {
    std::cerr << "kestrel: " << error
              << "; run with --headless (and --script FILE or --frames N) to play without a "
                 "window\n";
    return 2;
  }
  int code = 0;
  if (replay_) {
    driver.SetScripted(true);  // the recorded frame times and inputs, not the window's
    code = PlayReplay(driver);
  } else if (!options_.script.empty()) {
    // The script drives the frames at the fixed step, as headless: the same run, visible.
    driver.SetScripted(true);
    ConnectInput(&runner);
    if (!runner.Run(driver, error)) {
      std::cerr << "kestrel: " << error << '\n';
      code = 1;
    }
  } else {
    ConnectInput(&driver.input());
    while (driver.Step()) {
    }
  }
  // Taken while the window is open and before Finish, so the last drawn frame is still to be had.
  if (!options_.screenshot.empty() && !driver.Screenshot(options_.screenshot, error)) {
    std::cerr << "kestrel: " << error << '\n';
    if (code == 0) code = 1;
  }
  code = WriteOutputs(replay_ ? replay_->dumps : runner.dumpPaths(), code);
  runtime_->SetInputSource(nullptr);
  code = Finish(code);  // overlays let their GPU resources go while the context lives
  driver.Close();
  return code;
}

bool Game::WriteDump(const std::vector<std::string>& paths, std::string& error) {
  if (options_.dumpState.empty()) return true;
  nlohmann::json state;
  state["scene"] = runtime_->activeScene().name();
  state["sceneIndex"] = runtime_->activeScene().buildIndex();
  state["frame"] = runtime_->time().frameCount;
  state["time"] = runtime_->time().time;
  state["timeScale"] = runtime_->time().timeScale;
  state["prefs"] = runtime_->prefs().ToJson();
  nlohmann::json fields = nlohmann::json::object();
  for (const auto& text : paths) {
    FieldPath path;
    nlohmann::json value;
    std::string problem;
    // A path that cannot be parsed or read does not fail the dump; its entry holds the error text
    // instead of a value.
    if (path.Parse(text, problem) && path.Read(*runtime_, value, problem))
      fields[text] = value;
    else
      fields[text] = {{"error", problem}};
  }
  state["fields"] = fields;
  std::ofstream out(options_.dumpState);
  if (!out) {
    error = "cannot write the state dump " + options_.dumpState.string();
    return false;
  }
  // With the replace handler, text that is not valid UTF-8 is written with replacement characters;
  // the default handler would throw.
  out << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  return static_cast<bool>(out);
}

}  // namespace app
