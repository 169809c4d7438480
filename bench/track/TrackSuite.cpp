/*
 * Starts one child process per run, reads back the result line it prints, and turns the results
 * into a printed summary and rows for the results file. Run lists the setups, collects the results
 * of each setup through RunChild, and hands the non-empty lists to Summarise. Only after that does
 * it compare the track lengths with each other. The lists of setups and results are matched by
 * index, so both must keep the same order and size.
 */
#include "bench/track/TrackSuite.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "bench/common/ChildProcess.h"
#include "bench/common/SampleStats.h"

namespace kestrel::bench {
namespace {

// Names a setup on the console and in the results file. The baseline text is chosen by `character`
// alone and always says L=0, so Run pairs a missing character with length 0.
std::string Label(const TrackSetup& setup) {
  return setup.character ? "track L=" + std::to_string(setup.length)
                         : "track baseline (L=0, no character)";
}

// `pick` is a plain function pointer, so the lambdas passed here must not capture anything.
SampleStats Stat(const std::vector<TrackRunResult>& runs, double (*pick)(const TrackRunResult&)) {
  std::vector<double> values;
  for (const auto& r : runs) values.push_back(pick(r));
  return SampleStats::Of(std::move(values));
}

void PrintRow(const char* figure, const SampleStats& s, int decimals) {
  std::printf("  %-22s %10.*f %10.*f %10.*f\n", figure, decimals, s.min, decimals, s.median,
              decimals, s.max);
}

using PhaseMedians = std::array<double, engine::FrameProfile::kPhaseCount>;

// Where the frame goes: the median of the runs' per-phase means.
PhaseMedians MedianPhases(const std::vector<TrackRunResult>& runs) {
  // Each phase gets its own median across the runs, so neighbouring entries may come from
  // different runs. With three runs measuring (1, 9), (2, 5) and (3, 7) the result is (2, 7),
  // which is no single run's frame.
  PhaseMedians medians{};
  for (size_t i = 0; i < medians.size(); ++i) {
    std::vector<double> values;
    for (const auto& r : runs) values.push_back(r.phaseUs[i]);
    medians[i] = SampleStats::Of(std::move(values)).median;
  }
  return medians;
}

// `i` must be below kPhaseCount, since it is cast straight to the enum.
std::string PhaseName(size_t i) {
  return std::string(engine::FrameProfile::Name(static_cast<engine::FramePhase>(i)));
}

void PrintPhases(const PhaseMedians& medians) {
  std::printf("  %-22s %10s %10s\n", "frame phase", "median us", "share");
  // Shares are taken of the sum of the medians, not of the measured frame time, so they add up to
  // 100% apart from rounding. Medians of 2 and 6 print as 25% and 75%; a sum of zero prints 0.0
  // rather than dividing by it.
  double sum = 0.0;
  for (double m : medians) sum += m;
  for (size_t i = 0; i < medians.size(); ++i)
    std::printf("  %-22s %10.3f %9.1f%%\n", PhaseName(i).c_str(), medians[i],
                sum > 0.0 ? 100.0 * medians[i] / sum : 0.0);
}

// One row for the results table, so the profile stands beside the frame figure it explains.
std::string PhaseRow(const PhaseMedians& medians) {
  std::string row;
  for (size_t i = 0; i < medians.size(); ++i) {
    if (i > 0) row += ", ";
    row += PhaseName(i) + " " + ResultsFile::Number(medians[i], 3, "");
  }
  return row;
}

}  // namespace

// `result` is written only on success; both failure paths leave it as the caller passed it.
bool TrackSuite::RunChild(const TrackSetup& setup, TrackRunResult& result) {
  // Taken before the launch and passed on as nanoseconds, from which the child rebuilds its time
  // point. Its first-frame time therefore includes process start, provided both processes read
  // steady_clock from the same epoch.
  const auto started = std::chrono::steady_clock::now().time_since_epoch();
  // The run count is spelled out because the child would otherwise use its default of 5, while
  // only one result is read back here.
  std::vector<std::string> argv = {
      ChildProcess::SelfPath(),
      "--child",
      "--length",
      std::to_string(setup.length),
      "--frames",
      std::to_string(setup.frames),
      "--runs",
      "1",
      "--started-ns",
      std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(started).count())};
  if (!setup.character) argv.push_back("--no-character");
  const auto child = ChildProcess::Run(argv, /*captureOutput=*/true);
  if (!child.started || child.exitCode != 0) {
    std::fprintf(stderr, "track_workload: the run of %s failed (exit %d)\n", Label(setup).c_str(),
                 child.exitCode);
    return false;
  }
  std::istringstream lines(child.output);
  std::string line;
  // Lines that do not parse are skipped, and the first one that does ends the search.
  while (std::getline(lines, line))
    if (auto parsed = TrackRunResult::FromKeyValueLine(line)) {
      result = *parsed;
      // The child saw only its own peak; the kernel's figure covers its whole life.
      result.maxRssKb = std::max(result.maxRssKb, child.maxRssKb);
      return true;
    }
  std::fprintf(stderr, "track_workload: no result from the run of %s\n", Label(setup).c_str());
  return false;
}

// `runs` must not be empty: the object count and the end state come from its first element. Run
// checks this before calling.
void TrackSuite::Summarise(const TrackSetup& setup, const std::vector<TrackRunResult>& runs,
                           const ResultsFile& results) {
  const auto us = Stat(runs, [](const TrackRunResult& r) { return r.usPerFrame; });
  const auto build = Stat(runs, [](const TrackRunResult& r) { return r.buildMs; });
  const auto first = Stat(runs, [](const TrackRunResult& r) { return r.firstFrameMs; });
  const auto rss = Stat(runs, [](const TrackRunResult& r) { return r.maxRssKb / 1024.0; });
  std::printf("\n%s, %zu objects, %d runs of %d frames\n", Label(setup).c_str(),
              runs.front().objects, int(runs.size()), setup.frames);
  std::printf("  %-22s %10s %10s %10s\n", "figure", "min", "median", "max");
  PrintRow("us per frame", us, 3);
  PrintRow("scene build ms", build, 2);
  PrintRow("first frame ms", first, 2);
  PrintRow("max RSS MB", rss, 1);
  std::printf("  end state: %s\n", runs.front().EndState().c_str());
  const PhaseMedians phases = MedianPhases(runs);
  PrintPhases(phases);
  std::printf("\n");

  const std::string label = Label(setup);
  const std::string n = std::to_string(runs.size());
  auto range = [](const SampleStats& s, int decimals, const std::string& unit) {
    return ResultsFile::Number(s.median, decimals, unit) + " (min " +
           ResultsFile::Number(s.min, decimals, "") + ", max " +
           ResultsFile::Number(s.max, decimals, "") + ")";
  };
  results.Add(label + ": time per frame, median of " + n, range(us, 3, "µs"));
  results.Add(label + ": scene build, median of " + n, range(build, 2, "ms"));
  results.Add(label + ": process start to first frame, median of " + n, range(first, 2, "ms"));
  results.Add(label + ": max RSS, median of " + n, range(rss, 1, "MB"));
  results.Add(label + ": frame phases in the timed frames (one in 64), µs, median of " + n,
              PhaseRow(phases));
  // The baseline has no character whose end state is worth recording, so its row is left out.
  if (setup.character) results.Add(label + ": end state", runs.front().EndState());
}

bool TrackSuite::Run(const Options& options, const ResultsFile& results) {
  std::vector<TrackSetup> specs;
  if (options.baseline) specs.push_back({0, options.frames, false});
  for (int length : options.lengths) specs.push_back({length, options.frames, true});

  bool ok = true;
  std::vector<std::vector<TrackRunResult>> all;
  for (const auto& setup : specs) {
    std::vector<TrackRunResult> runs;
    // A failed run ends this setup only. The runs already finished are still summarised and the
    // next setup is tried, but the suite returns false.
    for (int i = 0; i < options.runs; ++i) {
      TrackRunResult r;
      if (!RunChild(setup, r)) {
        ok = false;
        break;
      }
      std::printf("%s\n", r.HumanLine().c_str());
      std::fflush(stdout);
      // Later runs are compared with the first one of the same setup. A run that differs fails the
      // suite yet still counts in the figures.
      if (!runs.empty() && !r.SameEndState(runs.front())) {
        std::fprintf(stderr, "track_workload: runs of L=%d end differently\n", setup.length);
        ok = false;
      }
      runs.push_back(r);
    }
    // Pushed even when empty, so that all[i] keeps belonging to specs[i].
    all.push_back(std::move(runs));
  }
  for (size_t i = 0; i < specs.size(); ++i)
    if (!all[i].empty()) Summarise(specs[i], all[i], results);

  // The end state must not depend on the length of the track.
  const TrackRunResult* reference = nullptr;
  double referenceUs = 0.0;
  for (size_t i = 0; i < specs.size(); ++i) {
    if (!specs[i].character || all[i].empty()) continue;
    const double us = Stat(all[i], [](const TrackRunResult& r) { return r.usPerFrame; }).median;
    if (!reference) {
      // The first character setup with results becomes the reference, in the order the lengths
      // were given. The pointer stays valid because `all` no longer grows.
      reference = &all[i].front();
      referenceUs = us;
      continue;
    }
    if (!all[i].front().SameEndState(*reference)) {
      std::fprintf(stderr, "track_workload: the end state of L=%d (%s) differs from L=%d (%s)\n",
                   specs[i].length, all[i].front().EndState().c_str(), reference->setup.length,
                   reference->EndState().c_str());
      ok = false;
    }
    // With a reference median of 10 µs and 12 µs here the ratio is 1.2. A reference of zero gives
    // 0 instead of a division by zero.
    results.Add("track L=" + std::to_string(specs[i].length) +
                    " vs L=" + std::to_string(reference->setup.length) + ": time per frame ratio",
                ResultsFile::Number(referenceUs > 0.0 ? us / referenceUs : 0.0, 2, "x"));
  }
  return ok;
}

}  // namespace kestrel::bench
