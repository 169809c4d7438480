/*
 * Sorts its own copy of the samples, so the caller's order stays; without samples every figure is
 * zero.
 */
#include "bench/common/SampleStats.h"

#include <algorithm>

namespace kestrel::bench {

SampleStats SampleStats::Of(std::vector<double> samples) {
  SampleStats s;
  s.count = int(samples.size());
  if (samples.empty()) return s;
  std::sort(samples.begin(), samples.end());
  const size_t n = samples.size();
  s.min = samples.front();
  s.max = samples.back();
  s.median = n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
  return s;
}

}  // namespace kestrel::bench
