#pragma once
// Figures for the results table, one "figure<TAB>value" line each, added to a file that
// run-all.sh turns into bench/RESULTS.md. Without a path the figures are only printed.
#include <string>
#include <utility>

namespace kestrel::bench {

class ResultsFile {
 public:
  explicit ResultsFile(std::string path) : path_(std::move(path)) {}

  void Add(const std::string& figure, const std::string& value) const;
  /// A number with `decimals` places and its unit ("2.41 µs").
  static std::string Number(double value, int decimals, const std::string& unit);

 private:
  std::string path_;
};

}  // namespace kestrel::bench
