// Whole runs of another program: wall time from start to exit and peak resident memory,
// over several runs. Run as `process_bench [options] -- program args...`.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/ChildProcess.h"
#include "bench/common/ResultsFile.h"
#include "bench/common/SampleStats.h"

int main(int argc, char** argv) {
  using kestrel::bench::ResultsFile;
  int runs = 7;
  std::string label = "process";
  std::string resultsPath;
  bool time = true;
  bool memory = true;
  bool memoryMedian = false;
  std::vector<std::string> command;
  CLI::App cli{"Wall time and peak memory of whole runs of a program.", "process_bench"};
  // At least one run is required, so the statistics below are never taken from an empty list.
  cli.add_option("-n,--runs", runs, "Runs (default 7)")->check(CLI::Range(1, 1000));
  cli.add_option("--label", label, "Name of the figures");
  cli.add_option("--results", resultsPath, "Add the figures to this file (figure<TAB>value)");
  // The leading "!" makes the flag store false, so giving --no-time turns the variable off.
  cli.add_flag("!--no-time", time, "Leave out the wall time");
  cli.add_flag("!--no-memory", memory, "Leave out the peak memory");
  cli.add_flag("--memory-median", memoryMedian,
               "Give the median peak memory (with min and max) rather than the largest");
  cli.add_option("command", command, "The program and its arguments (after --)")->required();
  CLI11_PARSE(cli, argc, argv);
  const ResultsFile results(resultsPath);

  std::vector<double> wall;
  std::vector<double> rss;
  for (int i = 0; i < runs; ++i) {
    // The output is captured only to keep it away from the figures printed here; it is not looked
    // at.
    const auto run = kestrel::bench::ChildProcess::Run(command, /*captureOutput=*/true);
    // One bad run drops the whole measurement: a failure line takes the place of the figures, even
    // if earlier runs went well.
    if (!run.started || run.exitCode != 0) {
      std::fprintf(stderr, "process_bench: %s: %s (exit %d)\n", label.c_str(), command[0].c_str(),
                   run.exitCode);
      results.Add(label, run.started ? "failed (exit " + std::to_string(run.exitCode) + ")"
                                     : "failed (cannot start " + command[0] + ")");
      return 1;
    }
    wall.push_back(run.wallMs);
    // Kilobytes to megabytes: 51,200 becomes 50.0.
    rss.push_back(double(run.maxRssKb) / 1024.0);
  }
  const auto w = kestrel::bench::SampleStats::Of(wall);
  const auto m = kestrel::bench::SampleStats::Of(rss);
  const std::string n = std::to_string(runs);
  // Runs of 12, 10 and 11 ms give "11.0 ms (min 10.0, max 12.0)"; the unit is written once, after
  // the median.
  if (time)
    results.Add(label + ": wall time, median of " + n,
                ResultsFile::Number(w.median, 1, "ms") + " (min " +
                    ResultsFile::Number(w.min, 1, "") + ", max " +
                    ResultsFile::Number(w.max, 1, "") + ")");
  // A single run has no spread to show, so even with --memory-median it falls through to the plain
  // figure below.
  if (memory && memoryMedian && runs > 1)
    results.Add(label + ": max RSS, median of " + n,
                ResultsFile::Number(m.median, 1, "MB") + " (min " +
                    ResultsFile::Number(m.min, 1, "") + ", max " +
                    ResultsFile::Number(m.max, 1, "") + ")");
  else if (memory)
    results.Add(label + ": max RSS" + (runs > 1 ? ", largest of " + n : std::string()),
                ResultsFile::Number(m.max, 1, "MB"));
  return 0;
}
