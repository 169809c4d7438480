#pragma once
// The spread of a few measurements: smallest, middle and largest.
#include <vector>

namespace kestrel::bench {

struct SampleStats {
  double min = 0.0;
  double median = 0.0;
  double max = 0.0;
  int count = 0;

  /// An even count takes the mean of the two middle values.
  static SampleStats Of(std::vector<double> samples);
};

}  // namespace kestrel::bench
