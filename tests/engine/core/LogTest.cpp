// The log: game lines kept exactly as written, engine diagnostics on their own channel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

// Each row pairs one write function with the channel, level and decorated text it must give. The
// two channels share their marks: a warning reads "Warning: Song Time12.4" on either one, so the
// decorated text alone does not tell the channel.
TEST(LogTest, EachCallWritesToItsChannelAndLevel) {
  struct Case {
    void (*write)(std::string_view);
    LogChannel channel;
    LogLevel level;
    const char* decorated;
  };
  const Case cases[] = {
      {&Log::Message, LogChannel::Game, LogLevel::Info, "Song Time12.4"},
      {&Log::Warning, LogChannel::Game, LogLevel::Warning, "Warning: Song Time12.4"},
      {&Log::Error, LogChannel::Game, LogLevel::Error, "Error: Song Time12.4"},
      {&Log::EngineInfo, LogChannel::Engine, LogLevel::Info, "Song Time12.4"},
      {&Log::EngineWarning, LogChannel::Engine, LogLevel::Warning, "Warning: Song Time12.4"},
      {&Log::EngineError, LogChannel::Engine, LogLevel::Error, "Error: Song Time12.4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.decorated);
    // A new capture for each row, so a size of 1 means this call wrote exactly one entry.
    LogCapture capture;
    c.write("Song Time12.4");
    ASSERT_EQ(capture.entries().size(), 1u);
    const LogEntry& entry = capture.entries()[0];
    EXPECT_EQ(entry.channel, c.channel);
    EXPECT_EQ(entry.level, c.level);
    // The entry keeps the raw text; the mark is added only when Decorated is asked for it.
    EXPECT_EQ(entry.text, "Song Time12.4");
    EXPECT_EQ(Log::Decorated(entry), c.decorated);
  }
}

TEST(LogTest, GameLinesAreTheGamesOwnLinesExactlyAndInOrder) {
  LogCapture capture;
  Log::Message("first");
  Log::EngineInfo("kestrel diagnostics");
  Log::Warning("  spaced  ");
  Log::EngineError("bad file");
  Log::Message("");
  Log::Error("last");
  // Six entries went in and two were on the engine channel, so four game lines remain, the empty
  // one and the outer spaces included.
  EXPECT_THAT(capture.GameLines(), ElementsAre("first", "  spaced  ", "", "last"));
  EXPECT_EQ(capture.entries().size(), 6u);
  EXPECT_TRUE(capture.Contains("diagnostics"));
  EXPECT_TRUE(capture.Contains("bad"));
  EXPECT_FALSE(capture.Contains("Warning:"));  // marks belong to the sinks' text
  capture.Clear();
  EXPECT_TRUE(capture.entries().empty());
  EXPECT_FALSE(capture.Contains("first"));
}

TEST(LogTest, CapturesNestAndStopWhenGone) {
  LogCapture outer;
  {
    LogCapture inner;
    Log::Message("both");
    // A write reaches both live captures, so the inner one takes nothing away from the outer.
    EXPECT_THAT(inner.GameLines(), ElementsAre("both"));
  }
  Log::Message("outer only");
  EXPECT_THAT(outer.GameLines(), ElementsAre("both", "outer only"));
}

/// A sink that takes itself off the log while it is being written to.
class LeavingSink : public LogSink {
 public:
  void Write(const LogEntry& entry) override {
    seen.push_back(entry.text);
    // The log is in the middle of passing this entry to its sinks, so its walk over them has to
    // survive the list shrinking under it.
    Log::RemoveSink(this);
  }
  std::vector<std::string> seen;
};

TEST(LogTest, ASinkMayLeaveWhileWriting) {
  LeavingSink leaving;
  Log::AddSink(&leaving);
  // If the removal made the walk skip the next sink, "one" would be missing here.
  LogCapture after;  // added later, still reached in the same write
  Log::Message("one");
  Log::Message("two");
  EXPECT_THAT(leaving.seen, ElementsAre("one"));
  EXPECT_THAT(after.GameLines(), ElementsAre("one", "two"));
}

}  // namespace
}  // namespace engine
