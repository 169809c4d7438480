#pragma once
// The whole track workload: every run of every length in its own process, so that each
// run's peak memory and first frame are its own, then a summary of the runs per length.
#include <string>
#include <vector>

#include "bench/common/ResultsFile.h"
#include "bench/track/TrackRunResult.h"
#include "bench/track/TrackSetup.h"

namespace kestrel::bench {

class TrackSuite {
 public:
  struct Options {
    std::vector<int> lengths{1000, 100000};
    int frames = 3000;
    int runs = 5;
    /// Also the empty-scene baseline (length 0, no character).
    bool baseline = true;
  };

  /// Runs everything, prints run lines and the summary, adds the figures to `results`.
  /// False when a run failed or the end state differs between lengths.
  static bool Run(const Options& options, const ResultsFile& results);

 private:
  /// Runs `setup` once in a child process of this program.
  static bool RunChild(const TrackSetup& setup, TrackRunResult& result);
  static void Summarise(const TrackSetup& setup, const std::vector<TrackRunResult>& runs,
                        const ResultsFile& results);
};

}  // namespace kestrel::bench
