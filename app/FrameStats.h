#pragma once
// How long a window's frames took, by the program's own frame clock: the wall time from one
// frame's start to the next (drawing and presenting included) and the processor time all
// threads spent meanwhile (a software GL driver draws on several).
//
// Written as "key value" lines, so a shell script can read them:
//   frames 299
//   median_ms 11.84
//   p90_ms 13.02
//   max_ms 30.11
//   mean_ms 12.10
//   cpu_ms_per_frame 36.2
// followed by whatever the driver adds (the size and the quality of the picture).
#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace app {

class FrameStats {
 public:
  struct Summary {
    size_t frames = 0;
    double medianMs = 0.0;
    double p90Ms = 0.0;
    double maxMs = 0.0;
    double meanMs = 0.0;
    double cpuMsPerFrame = 0.0;  ///< 0 when no processor time was given
  };

  /// One frame's wall time and the processor time spent during it, in seconds.
  void Add(double wallSeconds, double cpuSeconds = 0.0);
  size_t count() const { return wall_.size(); }
  Summary Summarize() const;

  /// Writes the summary and the `extra` lines to `file`; false with `error` when it cannot.
  bool Write(const std::filesystem::path& file,
             const std::vector<std::pair<std::string, std::string>>& extra,
             std::string& error) const;

  /// Seconds of processor time this process has used so far, all threads together.
  static double ProcessCpuSeconds();

 private:
  std::vector<double> wall_;
  double cpu_ = 0.0;
};

}  // namespace app
