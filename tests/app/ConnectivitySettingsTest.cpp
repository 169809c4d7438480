/*
 * Checks which source supplies a connectivity setting. The environment values are passed in as
 * arguments, so the real environment plays no part. The url and the marker are resolved
 * separately: one may come from an option while the other comes from the environment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "app/ServiceSetup.h"

namespace app {
namespace {

Options Parsed(std::vector<std::string> args) {
  args.insert(args.begin(), "kestrel");
  std::vector<char*> argv;
  // These pointers lead into the strings of args, so args must not change until parsing is over.
  for (auto& a : args) argv.push_back(a.data());
  Options options;
  EXPECT_EQ(ParseOptions(static_cast<int>(argv.size()), argv.data(), options), std::nullopt);
  return options;
}

TEST(ConnectivitySettings, AnOptionWinsOverTheEnvironmentWhichWinsOverTheDefault) {
  const engine::ConnectivityConfig defaults;
  struct Case {
    std::vector<std::string> args;
    const char* envUrl;
    const char* envMarker;
    std::string url, marker;
  };
  // An option given as empty still wins, unlike an empty environment value: the last case ends
  // with an empty marker despite "env mark".
  for (const Case& c : {
           Case{{}, nullptr, nullptr, defaults.url, defaults.marker},
           Case{{}, "http://env/", "env mark", "http://env/", "env mark"},
           Case{{}, "", "", defaults.url, defaults.marker},  // empty counts as unset
           Case{{"--connectivity-url", "http://opt/"},
                "http://env/",
                "env mark",
                "http://opt/",
                "env mark"},
           Case{{"--connectivity-marker", "opt mark"},
                "http://env/",
                nullptr,
                "http://env/",
                "opt mark"},
           Case{{"--connectivity-url", "ftp://x/", "--connectivity-marker", ""},
                "http://env/",
                "env mark",
                "ftp://x/",
                ""},
       }) {
    const Options options = Parsed(c.args);
    const engine::ConnectivityConfig config =
        ConnectivityConfigFrom(options, c.envUrl, c.envMarker);
    EXPECT_EQ(config.url, c.url);
    EXPECT_EQ(config.marker, c.marker);
    // Neither source touches the timeout, so it keeps its default.
    EXPECT_EQ(config.timeoutSeconds, defaults.timeoutSeconds);
  }
}

}  // namespace
}  // namespace app
