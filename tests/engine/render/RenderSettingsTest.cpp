/*
 * Parses short JSON texts into RenderSettings and looks at both results: the settings and the list
 * of problems. A missing key leaves its default without a problem, while a bad value adds one and
 * does not stop the reading. Some defaults depend on other keys, as the fog colour does on the
 * sky.
 */
#include "engine/render/RenderSettings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using nlohmann::json;

// The text itself must be well-formed: json::parse throws on a syntax error, before FromJson can
// report anything.
RenderSettings Read(const char* text, std::vector<std::string>& problems) {
  return RenderSettings::FromJson(json::parse(text), problems);
}

TEST(RenderSettingsTest, EmptySettingsKeepTheDefaultLook) {
  std::vector<std::string> problems;
  const RenderSettings s = Read("{}", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_FALSE(s.hasSky);
  EXPECT_FALSE(s.fog);
  EXPECT_TRUE(s.shadows);
}

TEST(RenderSettingsTest, ReadsEveryKey) {
  std::vector<std::string> problems;
  // The fourth number of the bottom colour is accepted and dropped. The unknown top-level key
  // "canvas" passes silently, whereas an unknown key inside "sky" is a problem.
  const RenderSettings s = Read(R"({
    "ambient": [0.1, 0.2, 0.3],
    "sky": {"top": [0.0, 0.3, 0.9], "bottom": [0.8, 0.9, 1.0, 1.0]},
    "clearColor": [0.5, 0.5, 0.5],
    "fog": {"color": [0.7, 0.7, 0.8], "start": 10, "end": 50},
    "shadows": {"distance": 20, "strength": 0.4},
    "canvas": {"belongs": "to another system"}
  })",
                                problems);
  // The streamed message is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_EQ(s.ambient, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_TRUE(s.hasSky);
  EXPECT_EQ(s.skyTop, glm::vec3(0.0f, 0.3f, 0.9f));
  EXPECT_EQ(s.skyBottom, glm::vec3(0.8f, 0.9f, 1.0f));
  EXPECT_EQ(s.clearColor, glm::vec3(0.5f));
  EXPECT_TRUE(s.fog);
  EXPECT_EQ(s.fogColor, glm::vec3(0.7f, 0.7f, 0.8f));
  EXPECT_FLOAT_EQ(s.fogStart, 10.0f);
  EXPECT_FLOAT_EQ(s.fogEnd, 50.0f);
  EXPECT_FLOAT_EQ(s.shadowDistance, 20.0f);
  EXPECT_FLOAT_EQ(s.shadowStrength, 0.4f);
}

TEST(RenderSettingsTest, FogWithoutAColourTakesTheHorizon) {
  std::vector<std::string> problems;
  // Without its own colour, fog takes the sky's bottom colour, or the clear colour when there is
  // no sky.
  RenderSettings s =
      Read(R"({"sky": {"top": [0, 0, 1], "bottom": [0.9, 0.8, 0.7]}, "fog": {}})", problems);
  EXPECT_EQ(s.fogColor, glm::vec3(0.9f, 0.8f, 0.7f));
  s = Read(R"({"clearColor": [0.2, 0.3, 0.4], "fog": {"end": 40}})", problems);
  EXPECT_EQ(s.fogColor, glm::vec3(0.2f, 0.3f, 0.4f));
  EXPECT_FLOAT_EQ(s.fogEnd, 40.0f);
  EXPECT_TRUE(problems.empty());
}

TEST(RenderSettingsTest, BadValuesAreReportedAndKeepTheirDefaults) {
  struct Case {
    const char* text;
    const char* problem;
  };
  const Case cases[] = {
      {R"({"ambient": "grey"})", "ambient: expected a colour"},
      {R"({"ambient": [1, 2]})", "ambient: expected a colour"},
      {R"({"sky": [0, 0, 1]})", "sky: expected an object"},
      {R"({"sky": {"top": [0, 0, 1], "middle": [1, 1, 1]}})", "sky/middle: not a sky setting"},
      {R"({"fog": {"start": "near"}})", "fog/start: expected a number"},
      {R"({"fog": {"start": 50, "end": 20}})", "fog: end must be beyond start"},
      {R"({"shadows": 3})", "shadows: expected an object"},
  };
  const RenderSettings defaults;
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    const RenderSettings s = Read(c.text, problems);
    // Exactly one problem per mistake, and stopping here otherwise keeps problems[0] below from
    // reading an empty list.
    ASSERT_EQ(problems.size(), 1u) << c.text;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    EXPECT_EQ(s.ambient, defaults.ambient) << c.text;
    // Where fog stays on, its range must still run forwards; 50 to 20 taken as written would fail
    // here.
    if (s.fog) {
      EXPECT_GT(s.fogEnd, s.fogStart);
    }
  }
}

// "shadows" takes false as well as an object, though a number such as 3 is refused above.
TEST(RenderSettingsTest, ShadowsCanBeSwitchedOff) {
  std::vector<std::string> problems;
  EXPECT_FALSE(Read(R"({"shadows": false})", problems).shadows);
  EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace engine
