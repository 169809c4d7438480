/*
 * Prints each figure in aligned columns for the reader and, given a path, appends it tab-separated
 * for the results table.
 */
#include "bench/common/ResultsFile.h"

#include <cstdio>
#include <fstream>

namespace kestrel::bench {

void ResultsFile::Add(const std::string& figure, const std::string& value) const {
  std::printf("%-58s %s\n", (figure + ":").c_str(), value.c_str());
  if (path_.empty()) return;
  // Opened anew in append mode for each figure, so earlier lines stay.
  std::ofstream out(path_, std::ios::app);
  out << figure << '\t' << value << '\n';
  if (!out) std::fprintf(stderr, "bench: cannot write %s\n", path_.c_str());
}

std::string ResultsFile::Number(double value, int decimals, const std::string& unit) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return unit.empty() ? std::string(text) : std::string(text) + " " + unit;
}

}  // namespace kestrel::bench
