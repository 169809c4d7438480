#pragma once
// Runs another program to its end and notes what it cost: wall time and peak memory.
//
// The program is started directly (no shell), so its arguments are passed as they are.
#include <string>
#include <vector>

namespace kestrel::bench {

class ChildProcess {
 public:
  struct Result {
    /// False when the program could not be started at all.
    bool started = false;
    /// Exit status, or 128 + the signal that ended it.
    int exitCode = -1;
    /// From just before the start to the end of the program, milliseconds.
    double wallMs = 0.0;
    /// Peak resident memory of the program, kilobytes.
    long maxRssKb = 0;
    /// What it wrote to standard output, when asked for.
    std::string output;
  };

  /// Runs `argv` (argv[0] is the program's path); `captureOutput` keeps its standard output,
  /// otherwise it goes where ours goes.
  static Result Run(const std::vector<std::string>& argv, bool captureOutput);
  /// Peak resident memory of this process so far, kilobytes.
  static long SelfMaxRssKb();
  /// This program's own path.
  static std::string SelfPath();
};

}  // namespace kestrel::bench
