// Music sync: plays each level headless with the autopilot, through a pause, a tutorial
// hold (where the level has one), a crash and a continue at its checkpoint, to the finish,
// and measures how far the runner and its song drift apart (DriftReport).
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/HeadlessStepper.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "app/ServiceSetup.h"
#include "app/VirtualTime.h"
#include "bench/common/ResultsFile.h"
#include "bench/sync/DriftReport.h"
#include "bench/sync/SyncRecorder.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/VirtualClock.h"

namespace {

namespace fs = std::filesystem;
using kestrel::bench::DriftReport;

// After the song has started: a pause from the pause button and its resume countdown; after
// the first checkpoint a crash and a continue through a rewarded advertisement; the finish.
// The autopilot answers the tutorial's prompts, which hold the game on a first play.
constexpr const char* kScript = R"(autopilot
until @MusicStart.MusicStart.triggered = true within 60s
wait 2s
click PauseButton
wait 1.5s
click ResumeButton
until @PlayerController.PlayerController.isRunning = true within 10s
until log "Music starts at" within 150s
wait 1s
call @PlayerController.PlayerController.Crash
wait 1
click ContinueButton
wait 2
ad complete
until @PlayerController.PlayerController.isRunning = true within 10s
until GameController.GameController.levelFinished = true within 150s
expect GameController.GameController.IsDead = false
)";

/// Engine faults of the run go to the error stream; the game's own lines are not shown.
class EngineLines : public engine::LogSink {
 public:
  // Registered for just this object's lifetime, so the log is not left with a pointer to a dead
  // sink.
  EngineLines() { engine::Log::AddSink(this); }
  ~EngineLines() override { engine::Log::RemoveSink(this); }
  void Write(const engine::LogEntry& entry) override {
    if (entry.channel == engine::LogChannel::Engine && entry.level != engine::LogLevel::Info)
      std::fprintf(stderr, "  %s\n", engine::Log::Decorated(entry).c_str());
  }
};

// A failed script still leaves a report of the frames played up to then; only a level that does
// not load leaves it at its defaults.
struct LevelRun {
  bool ok = false;
  std::string error;
  DriftReport report;
};

// Plays one level in a fresh runtime. The script runner steps the recorder, which wraps the
// headless stepper, and the samples gathered that way become the report.
LevelRun Play(const std::string& level, const fs::path& contentDir, const fs::path& dataDir,
              const fs::path& trace) {
  LevelRun run;
  // An empty data folder makes this a first play, so nothing saved by an earlier run changes what
  // the script meets.
  fs::remove_all(dataDir);
  fs::create_directories(dataDir);
  engine::RuntimeConfig config;
  config.contentDir = contentDir;
  config.dataDir = dataDir;
  config.deterministicLoads = true;
  engine::Runtime runtime(config);
  auto owned = std::make_unique<engine::VirtualClock>(
      *engine::DateTime::ParseIsoLocal("2026-12-24T08:00:00"));
  // Takes its reference before the pointer is moved into the runtime; the move hands over
  // ownership but leaves the clock object where it is, so the reference stays good.
  app::VirtualTime clock(*owned);
  runtime.SetClock(std::move(owned));

  app::ScriptRunner runner(runtime, &clock);
  app::Options options;
  options.headless = true;
  options.ads = "ready";
  app::SetUpServices(runtime, options, runner, /*windowed=*/false);
  app::Autopilot autopilot(runtime);
  // The handler holds the autopilot by reference, so the script may run only while the autopilot
  // is alive.
  runner.SetHandler("autopilot", [&](const std::vector<std::string>& args, std::string& error) {
    return autopilot.Command(args, error);
  });
  if (!runtime.LoadSceneImmediately(level)) {
    run.error = "cannot load " + level + ": " + runtime.lastLoadError();
    return run;
  }
  app::HeadlessStepper frames(runtime, &clock, options.dt, std::nullopt);
  kestrel::bench::SyncRecorder recorder(frames, runtime);
  // The autopilot is the runtime's input source and has the runner as its own source, so both the
  // script's clicks and the autopilot's moves have a way into the game.
  autopilot.SetSource(&runner);
  runtime.SetInputSource(&autopilot);
  // A script that does not load is not run, and run.error then holds the load error.
  run.ok =
      runner.LoadText(kScript, level + ".script", run.error) && runner.Run(recorder, run.error);
  // The autopilot is declared after the runtime and so destroyed before it; the runtime must not
  // keep a pointer to it.
  runtime.SetInputSource(nullptr);
  runtime.Shutdown();

  // Built from the recorder's figures after the shutdown, whether or not the script succeeded.
  run.report = DriftReport::Of(recorder.samples(), recorder.speed(), recorder.pitch(),
                               recorder.songRate(), recorder.triggerStart());
  if (!trace.empty()) {
    std::ofstream out(trace / (level + ".tsv"));
    // The default six digits would round a position such as 1234.5678 to 1234.57, too coarse for
    // studying small drifts.
    out.precision(10);
    out << "frame\tz\tfront\tsongFrames\tplaying\trunning\ttimeScale\n";
    for (const auto& s : recorder.samples())
      out << s.frame << '\t' << s.z << '\t' << s.front << '\t' << s.songFrames << '\t'
          << s.songPlaying << '\t' << s.running << '\t' << s.timeScale << '\n';
  }
  return run;
}

std::string Ms(double value) {
  return kestrel::bench::ResultsFile::Number(value, 3, "ms");
}

}  // namespace

int main(int argc, char** argv) {
  std::string contentDir = KESTREL_CONTENT_DIR;
  std::vector<std::string> levels;
  std::string resultsPath;
  std::string tracePath;
  CLI::App cli{"Music sync: the drift between each level's runner and its song.",
               "music_sync_bench"};
  cli.add_option("--content", contentDir, "Content folder (default: the source tree's)");
  cli.add_option("--level", levels, "Levels to play (default Level1 to Level9)");
  cli.add_option("--results", resultsPath,
                 "Add one line per level to this file: level, largest and median drift, before and "
                 "after the respawn, song start, holds, frames (tab-separated)");
  cli.add_option("--trace", tracePath, "Write every frame's sample to FOLDER/<level>.tsv");
  CLI11_PARSE(cli, argc, argv);
  // The nine default levels apply only when no --level was given.
  if (levels.empty())
    for (int n = 1; n <= 9; ++n) levels.push_back("Level" + std::to_string(n));
  // Play opens its trace files without making the folder, so it has to exist by now.
  if (!tracePath.empty()) fs::create_directories(tracePath);

  // The process id keeps benches running at the same time out of each other's data; each level
  // gets a subfolder of its own.
  const fs::path work =
      fs::temp_directory_path() / ("kestrel-music-sync-" + std::to_string(::getpid()));
  std::ofstream results;
  // Left closed without a path, which the loop takes as a sign to write no lines.
  if (!resultsPath.empty()) results.open(resultsPath, std::ios::app);
  int status = 0;
  EngineLines lines;
  for (const std::string& level : levels) {
    std::printf("== %s\n", level.c_str());
    // Standard output may be buffered while the error stream is not; flushing keeps a level's
    // heading above its engine faults.
    std::fflush(stdout);
    const LevelRun run = Play(level, contentDir, work / level, tracePath);
    const DriftReport& r = run.report;
    std::printf("  %s\n", r.Describe().c_str());
    if (!run.ok) {
      std::printf("  the run did not go as planned: %s\n", run.error.c_str());
      // A failed level does not stop the others; it only makes the final exit status 1.
      status = 1;
    }
    if (results.is_open()) {
      const std::string start =
          r.songStarted ? std::to_string(r.framesToStart) + " frame(s) after its trigger (" +
                              kestrel::bench::ResultsFile::Number(r.startMs, 2, "ms") + ")"
                        : "never";
      // Without a respawn the second half is text rather than a number, so a reader of the file
      // must not expect two figures here.
      const std::string respawn =
          r.respawned ? Ms(r.largestBeforeRespawnMs) + " / " + Ms(r.largestAfterRespawnMs)
                      : Ms(r.largestBeforeRespawnMs) + " / no respawn";
      // The column order is the one the --results help promises. The failure note joins the frames
      // column without a tab, so every line has the same number of columns.
      results << level << '\t' << Ms(r.largestMs) << '\t' << Ms(r.medianMs) << '\t' << respawn
              << '\t' << start << '\t' << r.holds << '\t' << r.frames
              << (run.ok ? "" : " (run failed)") << '\n';
    }
  }
  // With an error code the cleanup cannot throw, and a leftover folder does not change the exit
  // status.
  std::error_code ignored;
  fs::remove_all(work, ignored);
  return status;
}
