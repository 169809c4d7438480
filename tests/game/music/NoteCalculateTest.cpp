/*
 * Checks the song time worked out from a distance as (distanceresult - songStart) / speed, and the
 * line logged with it. Calculate takes its numbers as text because they are put straight into the
 * scene's JSON, then builds, steps once and returns the result. TimeLines picks the matching lines
 * out of the game log.
 */
#include "game/music/NoteCalculate.h"

#include <cmath>

#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

using test::GameTest;

class NoteCalculateTest : public GameTest {
 protected:
  float Calculate(const std::string& distanceresult, const std::string& songStart,
                  const std::string& speed) {
    // Emptied each time, so TimeLines holds just the lines of the latest run.
    log.Clear();
    Build(R"([{"name": "Calc", "components": [{"type": "NoteCalculate", "distanceresult": )" +
          distanceresult + R"(, "songStart": )" + songStart + R"(, "speed": )" + speed + "}]}]");
    Step();
    return Get<NoteCalculate>("Calc").time;
  }
  std::vector<std::string> TimeLines() {
    std::vector<std::string> lines;
    for (const auto& line : log.GameLines())
      if (line.rfind("time", 0) == 0) lines.push_back(line);
    return lines;
  }
};

TEST_F(NoteCalculateTest, GivesTheSongSecondOfADistanceAndLogsItWithoutASpace) {
  struct Case {
    const char *distance, *start, *speed;
    float time;
    const char* line;
  };
  // For example (17 - 5) / 8 = 1.5, and a distance before the song start gives a negative time: (0
  // - 5) / 4 = -1.25.
  const Case cases[] = {{"105", "5", "5", 20.0f, "time20"},
                        {"17", "5", "8", 1.5f, "time1.5"},
                        {"0", "5", "4", -1.25f, "time-1.25"},
                        {"12.4", "0", "1", 12.4f, "time12.4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_FLOAT_EQ(Calculate(c.distance, c.start, c.speed), c.time);
    EXPECT_EQ(TimeLines(), std::vector<std::string>{c.line});
  }
}

TEST_F(NoteCalculateTest, ASpeedOfZeroFollowsFloatArithmetic) {
  // The three runs divide 100, -5 and 0 by zero, giving infinity, minus infinity and NaN.
  EXPECT_EQ(Calculate("105", "5", "0"), INFINITY);
  EXPECT_EQ(TimeLines(), std::vector<std::string>{"timeInfinity"});
  EXPECT_EQ(Calculate("0", "5", "0"), -INFINITY);
  EXPECT_EQ(TimeLines(), std::vector<std::string>{"time-Infinity"});
  // NaN is not equal to itself, so it needs isnan and not EXPECT_EQ.
  EXPECT_TRUE(std::isnan(Calculate("5", "5", "0")));
  EXPECT_EQ(TimeLines(), std::vector<std::string>{"timeNaN"});
}

TEST_F(NoteCalculateTest, WorksOutOnceAtStart) {
  Calculate("105", "5", "5");
  // Worked out again, this distance would give 40 and log a further line.
  Get<NoteCalculate>("Calc").distanceresult = 205.0f;
  Step(5);
  EXPECT_FLOAT_EQ(Get<NoteCalculate>("Calc").time, 20.0f);
  EXPECT_EQ(TimeLines().size(), 1u);
}

}  // namespace
}  // namespace game
