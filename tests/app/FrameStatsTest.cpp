// The windowed frame-time summary: what the window benchmarks read.
#include "app/FrameStats.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// Add takes seconds while the summary reports milliseconds, so the inputs are divided by 1000
// here.
FrameStats From(std::initializer_list<double> milliseconds) {
  FrameStats stats;
  for (double ms : milliseconds) stats.Add(ms / 1000.0);
  return stats;
}

TEST(FrameStatsTest, SummarisesFramesInAnyOrder) {
  struct Case {
    std::initializer_list<double> ms;
    double median, p90, max;
  };
  // The expected 90th percentile is the value at rank 0.9 times the count, rounded up: the second
  // of two, the third of three. For ten frames it is the ninth in sorted order, 12, while the
  // middle two are both 10.
  const Case cases[] = {
      {{20.0}, 20.0, 20.0, 20.0},
      {{30.0, 10.0}, 20.0, 30.0, 30.0},  // an even count: the middle two
      {{5.0, 50.0, 10.0}, 10.0, 50.0, 50.0},
      // One slow frame in ten does not move the median or the 90th percentile.
      {{10, 10, 11, 10, 12, 10, 10, 11, 10, 300}, 10.0, 12.0, 300.0},
  };
  for (const auto& c : cases) {
    const FrameStats::Summary s = From(c.ms).Summarize();
    EXPECT_EQ(s.frames, c.ms.size());
    EXPECT_NEAR(s.medianMs, c.median, 1e-9);
    EXPECT_NEAR(s.p90Ms, c.p90, 1e-9);
    EXPECT_NEAR(s.maxMs, c.max, 1e-9);
  }
}

TEST(FrameStatsTest, NoFramesGiveZeroesNotADivisionByZero) {
  const FrameStats::Summary s = FrameStats().Summarize();
  EXPECT_EQ(s.frames, 0u);
  EXPECT_EQ(s.medianMs, 0.0);
  EXPECT_EQ(s.cpuMsPerFrame, 0.0);
}

TEST(FrameStatsTest, ProcessorTimeIsPerFrame) {
  FrameStats stats;
  // The second argument is processor time in seconds and may exceed the frame's own length. Here
  // 30 and 50 ms over two frames give 40 per frame, while the mean frame stays 10.
  stats.Add(0.010, 0.030);
  stats.Add(0.010, 0.050);
  EXPECT_NEAR(stats.Summarize().cpuMsPerFrame, 40.0, 1e-9);
  EXPECT_NEAR(stats.Summarize().meanMs, 10.0, 1e-9);
}

TEST(FrameStatsTest, WritesKeyValueLinesAndSaysWhenItCannot) {
  kestrel::test::TempFolder folder;
  const FrameStats stats = From({12.0, 14.0, 13.0});
  std::string error;
  ASSERT_TRUE(stats.Write(folder / "frames.txt", {{"size", "540x960"}}, error)) << error;
  const std::string text = kestrel::test::TempFolder::Read(folder / "frames.txt");
  EXPECT_THAT(text, HasSubstr("frames 3\n"));
  // The middle of 12, 13 and 14, written with three decimals.
  EXPECT_THAT(text, HasSubstr("median_ms 13.000\n"));
  EXPECT_THAT(text, HasSubstr("size 540x960\n"));

  // The parent folder does not exist, so the write must fail and name the path.
  EXPECT_FALSE(stats.Write(folder / "no-such-folder" / "frames.txt", {}, error));
  EXPECT_THAT(error, HasSubstr("no-such-folder"));
}

}  // namespace
}  // namespace app
