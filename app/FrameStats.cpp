/*
 * Collects wall times and a running processor total, both in seconds, and reduces them to
 * millisecond figures for a text file.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <numeric>

namespace app {

void FrameStats::Add(double wallSeconds, double cpuSeconds) {
  wall_.push_back(wallSeconds);
  cpu_ += cpuSeconds;
}

FrameStats::Summary FrameStats::Summarize() const {
  Summary s;
  s.frames = wall_.size();
  // With no frames the figures stay 0; this also keeps n - 1 and the divisions below from meeting
  // n = 0.
  if (wall_.empty()) return s;
  std::vector<double> sorted = wall_;
  std::sort(sorted.begin(), sorted.end());
  const size_t n = sorted.size();
  // Even counts take the mean of the middle two, as the benchmarks' medians do.
  const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
  // The nearest rank, counted from 0: 15 frames give ceil(13.5) - 1 = 13, the fourteenth smallest
  // time, and a single frame gives 0.
  const size_t p90 =
      std::min(n - 1, static_cast<size_t>(std::ceil(0.9 * static_cast<double>(n))) - 1);
  s.medianMs = median * 1000.0;
  s.p90Ms = sorted[p90] * 1000.0;
  s.maxMs = sorted.back() * 1000.0;
  s.meanMs = std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(n) * 1000.0;
  s.cpuMsPerFrame = cpu_ / static_cast<double>(n) * 1000.0;
  return s;
}

bool FrameStats::Write(const std::filesystem::path& file,
                       const std::vector<std::pair<std::string, std::string>>& extra,
                       std::string& error) const {
  const Summary s = Summarize();
  std::ofstream out(file);
  if (out) {
    out << std::fixed << std::setprecision(3) << "frames " << s.frames << "\nmedian_ms "
        << s.medianMs << "\np90_ms " << s.p90Ms << "\nmax_ms " << s.maxMs << "\nmean_ms "
        << s.meanMs << "\ncpu_ms_per_frame " << s.cpuMsPerFrame << '\n';
    for (const auto& [key, value] : extra) out << key << ' ' << value << '\n';
    out.flush();
  }
  // Tested after the flush, so that a failed open and a failed write both end up here.
  if (!out) {
    error = "cannot write the frame times to " + file.string();
    return false;
  }
  return true;
}

double FrameStats::ProcessCpuSeconds() {
  timespec t{};
  // A failed clock reads as 0 seconds rather than as an error.
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0.0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace app
