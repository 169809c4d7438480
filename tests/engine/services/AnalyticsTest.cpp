#include "engine/services/Analytics.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/core/VirtualClock.h"
#include "engine/services/AnalyticsTracker.h"
#include "tests/support/EngineContent.h"
#include "tests/support/SceneText.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;

using kestrel::test::NoRefs;

class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() : runtime(Config()) {
    runtime.SetClock(std::make_unique<VirtualClock>(DateTime::FromCivil(2026, 12, 23, 15, 4, 5)));
  }
  RuntimeConfig Config() {
    RuntimeConfig config = kestrel::test::EngineContentConfig();
    config.dataDir = data.path();
    return config;
  }
  std::vector<nlohmann::json> FileLines() {
    std::vector<nlohmann::json> lines;
    for (const auto& line : TempFolder::Lines(data / Analytics::kFileName))
      lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  TempFolder data;
  Runtime runtime;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithTheClockTime) {
  Analytics& analytics = Analytics::Of(runtime);
  EXPECT_TRUE(analytics.SendEvent("level_end", {{"level", 1}, {"mode", "normal"}}));
  EXPECT_TRUE(analytics.SendEvent("menu"));
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(
                          R"({"time": "2026-12-23T15:04:05", "event": "level_end",
                              "parameters": {"level": 1, "mode": "normal"}})"));
  EXPECT_EQ(lines[1]["event"], "menu");
  EXPECT_EQ(lines[1]["parameters"], nlohmann::json::object());
  EXPECT_EQ(analytics.eventCount(), 2u);
  EXPECT_EQ(analytics.recentEvents().back()["event"], "menu");
}

TEST_F(AnalyticsTest, LinesAreAppendedAcrossRuns) {
  Analytics::Of(runtime).SendEvent("first");
  Runtime next(Config());
  Analytics::Of(next).SendEvent("second");
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["event"], "second");
}

TEST_F(AnalyticsTest, BadEventsAreRefusedWithAWarning) {
  struct Case {
    const char* name;
    nlohmann::json parameters;
  };
  const Case cases[] = {
      {"", nullptr},
      {"e", nlohmann::json::array({1})},
      {"e", {{"nested", {{"a", 1}}}}},
      {"e", {{"list", nlohmann::json::array()}}},
      {"e", {{"", 1}}},
  };
  LogCapture log;
  for (const auto& c : cases) EXPECT_FALSE(Analytics::Of(runtime).SendEvent(c.name, c.parameters));
  EXPECT_EQ(log.entries().size(), std::size(cases));
  EXPECT_FALSE(std::filesystem::exists(data / Analytics::kFileName));
}

TEST_F(AnalyticsTest, WithoutADataFolderEventsStayInMemory) {
  Runtime memoryOnly{kestrel::test::EngineContentConfig()};
  Analytics& analytics = Analytics::Of(memoryOnly);
  for (size_t i = 0; i < Analytics::kRecentLimit + 3; ++i)
    EXPECT_TRUE(analytics.SendEvent("e" + std::to_string(i)));
  EXPECT_TRUE(analytics.file().empty());
  EXPECT_EQ(analytics.recentEvents().size(), Analytics::kRecentLimit);
  EXPECT_EQ(analytics.recentEvents().front()["event"], "e3");
}

TEST_F(AnalyticsTest, TheTrackerSendsItsConfiguredEvent) {
  Object& object = runtime.CreateObject("Finish");
  auto* tracker = object.AddComponent<AnalyticsTracker>();
  const auto* field = tracker->type().FindField("parameters");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->write(*tracker, nlohmann::json{{"level", 3}}, NoRefs{}), "");
  EXPECT_NE(field->write(*tracker, nlohmann::json{{"level", {1, 2}}}, NoRefs{}), "");
  tracker->eventName = "level_complete";

  tracker->TriggerEvent();
  const auto lines = FileLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["event"], "level_complete");
  EXPECT_EQ(lines[0]["parameters"], (nlohmann::json{{"level", 3}}));

  LogCapture log;
  tracker->eventName.clear();
  tracker->TriggerEvent();
  EXPECT_TRUE(log.Contains("no event name"));
  EXPECT_EQ(FileLines().size(), 1u);
}

}  // namespace
}  // namespace engine
