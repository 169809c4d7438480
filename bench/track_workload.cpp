// The track workload: a level's per-frame work on a generated track, headless at 1/60 s.
//
// Without --child every run goes to a child process of this program (each length's peak
// memory stays its own) and a summary follows; with --child the runs play here and each
// prints one key=value line.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>

#include "bench/common/ResultsFile.h"
#include "bench/track/TrackRun.h"
#include "bench/track/TrackSuite.h"

int main(int argc, char** argv) {
  using kestrel::bench::TrackRun;
  using kestrel::bench::TrackSuite;
  auto started = std::chrono::steady_clock::now();

  TrackSuite::Options options;
  bool child = false;
  bool noCharacter = false;
  bool noBaseline = false;
  long long startedNs = 0;
  std::string resultsPath;
  CLI::App cli{"Track workload: per-frame cost of a generated level, headless.", "track_workload"};
  cli.add_option("-L,--length", options.lengths, "Track lengths to measure (default 1000 100000)")
      ->check(CLI::Range(0, 10000000));
  cli.add_option("-F,--frames", options.frames, "Frames per run (default 3000)")
      ->check(CLI::Range(1, 10000000));
  cli.add_option("-n,--runs", options.runs, "Runs per length (default 5)")
      ->check(CLI::Range(1, 1000));
  cli.add_flag("--no-baseline", noBaseline, "Skip the empty-scene baseline");
  cli.add_option("--results", resultsPath, "Add the figures to this file (figure<TAB>value)");
  cli.add_flag("--child", child, "Play the runs in this process, one key=value line each");
  cli.add_flag("--no-character", noCharacter, "With --child: no character (the baseline)");
  cli.add_option("--started-ns", startedNs, "With --child: when the parent started this run");
  CLI11_PARSE(cli, argc, argv);
  options.baseline = !noBaseline;

  if (!child) return TrackSuite::Run(options, kestrel::bench::ResultsFile(resultsPath)) ? 0 : 1;

  if (startedNs > 0)
    started = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(startedNs));
  for (int length : options.lengths)
    for (int i = 0; i < options.runs; ++i) {
      kestrel::bench::TrackSetup setup{length, options.frames, !noCharacter};
      const auto result = TrackRun::Play(setup, started);
      std::printf("%s\n", result.KeyValueLine().c_str());
      std::fflush(stdout);
      started = std::chrono::steady_clock::now();
    }
  return 0;
}
