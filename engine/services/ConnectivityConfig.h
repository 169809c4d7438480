#pragma once
// Where the game's connection check looks and how long it waits. The program sets it from
// its options and environment (docs/command-line.md); tests set it on their runtime.
#include <string>

namespace engine {

struct ConnectivityConfig {
  /// The page fetched; only http and https addresses are fetched.
  std::string url = "https://example.com/";
  /// Text the page carries near its start (within its first 80 characters).
  std::string marker = "Example Domain";
  /// Seconds the whole fetch may take before it counts as failed; typical 5.
  double timeoutSeconds = 5.0;
};

}  // namespace engine
