#pragma once
// What the command line asks of a run of `kestrel`.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
  std::string scene;                 ///< First scene by name or .json file; empty = index 0
  bool headless = false;             ///< No window, fixed frame time, inputs from a script
  std::filesystem::path script;      ///< Script file to run (docs/script-format.md)
  std::optional<uint64_t> frames;    ///< Stop after this many frames
  double dt = 1.0 / 60.0;            ///< Fixed frame time when headless, seconds
  std::filesystem::path dataDir;     ///< Preferences and log; empty = the user's data folder
  std::filesystem::path contentDir;  ///< Scenes, prefabs, songs; empty = the built-in path
  std::string clock;                 ///< Start a virtual wall clock at this local time
  std::optional<uint32_t> seed;      ///< Seed of the random numbers
  std::filesystem::path dumpState;   ///< Write the state as JSON here at exit
  std::filesystem::path screenshot;  ///< Windowed: PNG of the last frame
  std::filesystem::path wavOutput;   ///< Write the mixed audio to a WAV file
  bool noVsync = false;
  int width = 0;  ///< Window size; 0 = the default
  int height = 0;
  bool quiet = false;             ///< Headless: do not echo game lines on stdout
  std::string ads = "simulated";  ///< Ad network: simulated, ready, never, or a fill rate
  float adLoadSeconds = 1.0f;     ///< Simulated ad network: seconds one load takes
  /// Page of the connection check; unset = $KESTREL_CONNECTIVITY_URL, else the default page
  std::optional<std::string> connectivityUrl;
  /// Text the check looks for; unset = $KESTREL_CONNECTIVITY_MARKER, else the default's
  std::optional<std::string> connectivityMarker;
  bool autopilot = false;  ///< Play the level from the start by itself
  /// Shared leaderboard and analytics, redis://HOST:PORT; unset = $KESTREL_SERVICES, else
  /// files in the data folder
  std::optional<std::string> services;
  std::filesystem::path record;  ///< Write a replay of the run here (docs/replay-format.md)
  std::filesystem::path replay;  ///< Play this recorded run back instead of a script
  /// The advertising overlay; unset = shown in a window only (a replay sets the recorded one)
  std::optional<bool> adOverlay;
  /// Windowed: picture quality (low, medium, high, auto), stored; empty = as stored
  std::string quality;
  /// Windowed: write a summary of the frame times here at exit
  std::filesystem::path frameStats;
};

/// Parses the command line. Returns an exit code to stop with (0 after --help), or nullopt
/// to go on; messages go to stdout/stderr.
std::optional<int> ParseOptions(int argc, char** argv, Options& options);

}  // namespace app
