/*
 * Turns the command line into an Options value, or into an exit code when the program should stop.
 * Options are registered with checks that run on the raw text, the help page gets its placeholders
 * and a footer listing the scenes, and then the arguments are parsed. Rules that span several
 * options, those of a replay, are tested last, because they need to know which options were really
 * given.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/ContentFolder.h"
#include "app/HelpFormatter.h"
#include "app/SceneChoice.h"
#include "engine/core/OutsideText.h"
#include "engine/core/SceneList.h"
#include "engine/services/ServiceEndpoint.h"

namespace app {
namespace {

/// A replay takes what shapes the run from its file, and rewrites its data folder's saved
/// data, so it never runs on the player's own folder by default.
std::optional<int> CheckReplayOptions(const CLI::App& cli) {
  // get_option throws for a name that was never registered, so each name here must match one added
  // in ParseOptions; rename both together.
  for (const char* shaping :
       {"--record", "--script", "--autopilot", "--scene", "--seed", "--ads", "--ad-load", "--clock",
        "--frames", "--dt", "--connectivity-url", "--connectivity-marker"}) {
    // Counts appearances on the command line instead of comparing values, so an option given with
    // its default value is refused too.
    if (cli.get_option(shaping)->count() == 0) continue;
    std::cerr << "kestrel: --replay takes the run's settings from the replay file: " << shaping
              << " cannot be given with it\n";
    return 2;
  }
  if (cli.get_option("--data-dir")->count() == 0) {
    std::cerr << "kestrel: --replay needs --data-dir DIR: it replaces the saved data there with "
                 "the recorded run's\n";
    return 2;
  }
  return std::nullopt;
}

// Keys are full option names with their dashes, as HelpFormatter looks them up. An option that
// takes a value but is not listed here shows VALUE in the help; flags need no entry.
constexpr std::pair<const char*, const char*> kPlaceholders[] = {
    {"--scene", "NAME"},
    {"--script", "FILE"},
    {"--frames", "N"},
    {"--dt", "SECONDS"},
    {"--data-dir", "DIR"},
    {"--content", "DIR"},
    {"--clock", "DATE-TIME"},
    {"--seed", "N"},
    {"--dump-state", "FILE"},
    {"--screenshot", "FILE"},
    {"--wav", "FILE"},
    {"--width", "PIXELS"},
    {"--height", "PIXELS"},
    {"--ads", "MODE"},
    {"--ad-load", "SECONDS"},
    {"--connectivity-url", "URL"},
    {"--connectivity-marker", "TEXT"},
    {"--services", "URL"},
    {"--record", "FILE"},
    {"--replay", "FILE"},
    {"--quality", "LEVEL"},
    {"--frame-stats", "FILE"},
};

// Runs before the arguments are parsed, and on every start, not just for --help. The scene list
// therefore comes from the default content folder even when --content names another, and a list
// that cannot be loaded is left out without a message.
std::string Footer() {
  std::string text =
      "Controls:\n"
      "  Left, Right             change lane       Up           jump\n"
      "  Down                    slide             Space        pause and resume\n"
      "  Escape                  pause, resume, close a panel; on the map, ask to quit\n"
      "  Arrows or Tab, Return   move between buttons and press one\n"
      "  On screen: the lane, jump and slide buttons, or swipes\n";
  engine::SceneList scenes;
  std::string error;
  if (scenes.Load(ContentFolder::Default(), error)) {
    text += "\nScenes (--scene NAME):\n ";
    size_t column = 1;
    for (const std::string& name : SceneChoice::Names(scenes)) {
      const std::string item = " \"" + name + "\"";
      // Column counts the characters already on the line, starting at 1 for the leading space, so
      // lines stay within 78. At column 70 a six-letter name adds 9 with its space and quotes; 79
      // is too many, so it opens a new line and column becomes 10.
      if (column + item.size() > 78) {
        text += "\n ";
        column = 1;
      }
      text += item;
      column += item.size();
    }
    text += "\n";
  }
  return text;
}

}  // namespace

// Checks passed to the options return an empty string to accept a value and a message to refuse
// it. The values are written straight into o, so a default shown in the help must agree with the
// one set in Options.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
  CLI::App cli{"Kestrel Run: a three-lane runner played to music.", "kestrel"};
  cli.add_option("--scene", o.scene, "First scene, by name or as a .json file (default: index 0)");
  cli.add_flag("--headless", o.headless, "Run without a window (needs --script or --frames)");
  cli.add_option("--script", o.script, "Script of inputs and checks (docs/script-format.md)")
      ->check(CLI::ExistingFile);
  // Checked as text first: a negative or too long count would otherwise wrap to a huge
  // one, and "nan" passes any range.
  cli.add_option("--frames", o.frames, "Stop after N frames")
      ->check([](const std::string& v) -> std::string {
        // Allowing digits only rejects signs, spaces and fractions, and at most 12 of them always
        // fit in 64 bits.
        if (v.empty() || v.size() > 12 || v.find_first_not_of("0123456789") != std::string::npos)
          return "expected a whole number of frames from 0 to 999999999999, not " +
                 engine::OutsideText::Quote(v);
        return {};
      });
  cli.add_option("--dt", o.dt,
                 "Fixed frame time of a headless or scripted run, in seconds (default 1/60)")
      ->check([](const std::string& v) -> std::string {
        char* end = nullptr;
        const double seconds = std::strtod(v.c_str(), &end);
        // The end pointer must reach the end of the text, so "0.1s" is refused. The range is
        // written as a negated test because comparisons with NaN are false: "nan" fails the inner
        // test and is refused, where a plain test for too small or too large would let it through.
        if (v.empty() || end != v.c_str() + v.size() || !(seconds >= 1e-6 && seconds <= 1.0))
          return "expected a frame time from 0.000001 to 1 second, not " +
                 engine::OutsideText::Quote(v);
        return {};
      });
  cli.add_option("--data-dir", o.dataDir, "Folder for preferences and the log");
  cli.add_option("--content", o.contentDir, "Folder of scenes, prefabs and songs");
  cli.add_option("--clock", o.clock,
                 "Start a virtual wall clock at a local time, e.g. 2026-12-23T15:04:05");
  cli.add_option("--seed", o.seed, "Seed of the random numbers");
  cli.add_option("--dump-state", o.dumpState, "Write the state as JSON at exit");
  cli.add_option("--screenshot", o.screenshot, "Windowed: write a PNG of the last frame");
  cli.add_option("--wav", o.wavOutput, "Write the mixed audio to a WAV file");
  cli.add_flag("--no-vsync", o.noVsync, "Do not wait for the display's refresh");
  // The range applies only to a width that is given; without the option, the 0 in Options stays
  // and means the default size.
  cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 8192));
  cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 8192));
  cli.add_flag("--quiet", o.quiet, "Headless: do not print game log lines");
  cli.add_option("--ads", o.ads,
                 "Advertising network: simulated (default), ready, never, or a fill rate 0..1")
      ->check([](const std::string& v) -> std::string {
        if (v == "simulated" || v == "ready" || v == "never") return {};
        try {
          size_t used = 0;
          const float rate = std::stof(v, &used);
          // The whole text must be used up: "0.5x" stops after 3 of its 4 characters and falls
          // through to the message. Text that is no number, or one too large for a float, makes
          // stof throw and ends at the same message.
          if (used == v.size() && rate >= 0.0f && rate <= 1.0f) return {};
        } catch (const std::exception&) {
        }
        return "expected simulated, ready, never or a fill rate between 0 and 1";
      });
  cli.add_option("--ad-load", o.adLoadSeconds, "Seconds one simulated advertisement takes to load")
      ->check(CLI::Range(0.0f, 600.0f));
  cli.add_option("--connectivity-url", o.connectivityUrl,
                 "Page the connection check fetches, http or https (default: "
                 "$KESTREL_CONNECTIVITY_URL, else https://example.com/)");
  cli.add_option("--connectivity-marker", o.connectivityMarker,
                 "Text the connection check looks for in the page's first 80 characters "
                 "(default: $KESTREL_CONNECTIVITY_MARKER, else \"Example Domain\")");
  cli.add_flag("--autopilot", o.autopilot,
               "Play the level by itself from the start (headless with --frames or a script)");
  cli.add_option("--services", o.services,
                 "Shared leaderboard and analytics at redis://HOST:PORT (default: "
                 "$KESTREL_SERVICES, else files in the data folder)")
      ->check([](const std::string& v) -> std::string {
        std::string error;
        return engine::ServiceEndpoint::Parse(v, error) ? std::string() : error;
      });
  cli.add_option("--record", o.record,
                 "Write a replay of this run to FILE (docs/replay-format.md)");
  cli.add_option("--replay", o.replay,
                 "Play a recorded run back, headless or in a window; needs --data-dir, whose "
                 "saved data it rewrites (docs/replay-format.md)");
  cli.add_option("--quality", o.quality,
                 "Windowed: picture quality, low, medium, high or auto (what the graphics "
                 "driver draws smoothly), kept for later runs (default: as stored, else auto)")
      ->check(CLI::IsMember({"low", "medium", "high", "auto"}));
  cli.add_option("--frame-stats", o.frameStats,
                 "Windowed: write the frame times (median, 90th percentile, ...) here at exit");
  // The formatter is filled before parsing because --help prints from inside the parse handling
  // below.
  auto help = std::make_shared<HelpFormatter>();
  for (const auto& [option, placeholder] : kPlaceholders) help->SetPlaceholder(option, placeholder);
  help->column_width(32);
  cli.formatter(help);
  cli.footer(Footer());
  try {
    // CallForHelp derives from ParseError, so it has to be caught first; otherwise asking for help
    // would be reported as an error with code 2. For help, exit prints the page and returns 0.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return cli.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "kestrel: " << e.what() << "\n(run kestrel --help for the options)\n";
    return 2;
  }
  // Without --replay there is nothing more to check, and nullopt lets the run go on.
  return o.replay.empty() ? std::nullopt : CheckReplayOptions(cli);
}

}  // namespace app
