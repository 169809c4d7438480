#include "engine/services/Leaderboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "tests/support/EngineContent.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using kestrel::test::TempFolder;

RuntimeConfig WithData(const std::filesystem::path& dir) {
  RuntimeConfig config = kestrel::test::EngineContentConfig();
  config.dataDir = dir;
  return config;
}

TEST(LeaderboardTest, KeepsTheBestScoreAndTheLastSubmitted) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Leaderboard& board = Leaderboard::Of(runtime);
  EXPECT_FALSE(board.BestScore().has_value());
  board.SubmitScore(12);
  board.SubmitScore(30);
  board.SubmitScore(7);
  EXPECT_EQ(board.BestScore(), 30);
  EXPECT_EQ(board.LastScore(), 7);
  EXPECT_EQ(board.submissionCount(), 3);
  EXPECT_FALSE(board.BestScore("other").has_value());
  EXPECT_TRUE(board.file().empty()) << "no data folder: memory only";
}

TEST(LeaderboardTest, ScoresUseTheWhole64BitRange) {
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Leaderboard& board = Leaderboard::Of(runtime);
  board.SubmitScore(std::numeric_limits<int64_t>::min());
  EXPECT_EQ(board.BestScore(), std::numeric_limits<int64_t>::min());
  board.SubmitScore(int64_t{1} << 40);
  EXPECT_EQ(board.BestScore(), int64_t{1} << 40);
}

TEST(LeaderboardTest, TheBestScoreCarriesOverToTheNextRunWithTheSameDataFolder) {
  TempFolder data;
  {
    Runtime runtime(WithData(data.path()));
    Leaderboard::Of(runtime).SubmitScore(41);
    Leaderboard::Of(runtime).SubmitScore(9, "weekly");
  }
  {
    Runtime runtime(WithData(data.path()));
    Leaderboard& board = Leaderboard::Of(runtime);
    EXPECT_EQ(board.BestScore(), 41);
    EXPECT_EQ(board.BestScore("weekly"), 9);
    EXPECT_FALSE(board.LastScore().has_value()) << "the last score belongs to its run";
    board.SubmitScore(40);
    board.SubmitScore(55);
  }
  Runtime runtime(WithData(data.path()));
  EXPECT_EQ(Leaderboard::Of(runtime).BestScore(), 55);
}

TEST(LeaderboardTest, ADamagedFileIsSetAsideAndScoresStartEmpty) {
  for (const char* text : {"{not json", "[1, 2]", R"({"format": "other", "boards": {}})"}) {
    TempFolder data;
    TempFolder::Write(data / Leaderboard::kFileName, text);
    LogCapture log;
    Runtime runtime(WithData(data.path()));
    Leaderboard& board = Leaderboard::Of(runtime);
    EXPECT_FALSE(board.BestScore().has_value()) << text;
    EXPECT_TRUE(log.Contains("damaged")) << text;
    EXPECT_TRUE(std::filesystem::exists(data / "leaderboard.json.damaged-1")) << text;
    board.SubmitScore(3);
    EXPECT_EQ(board.BestScore(), 3);
  }
}

TEST(LeaderboardTest, AFormatThatIsNotTextSetsTheFileAsideAndTheNextBestIsSaved) {
  std::ifstream in(std::filesystem::path(KESTREL_TESTS_DIR) /
                   "fixtures/hostile/leaderboard-format.json");
  const std::string reproducer((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(reproducer.empty());
  for (const std::string& text :
       {reproducer, std::string(R"({"format": null, "boards": {}})"),
        std::string(R"({"format": ["kestrel-run-leaderboard"], "boards": {}})"),
        std::string(R"({"format": "kestrel-run-leaderboard", "boards": 7})"),
        std::string(
            R"({"format": "kestrel-run-leaderboard", "boards": {"b": {"best": 1e400}}})")}) {
    SCOPED_TRACE(text);
    TempFolder data;
    TempFolder::Write(data / Leaderboard::kFileName, text);
    LogCapture log;
    Runtime runtime(WithData(data.path()));
    Leaderboard& board = Leaderboard::Of(runtime);
    EXPECT_FALSE(board.BestScore().has_value());
    EXPECT_TRUE(std::filesystem::exists(data / "leaderboard.json.damaged-1"));
    board.SubmitScore(12);
    Runtime next(WithData(data.path()));
    EXPECT_EQ(Leaderboard::Of(next).BestScore(), 12);
  }
}

TEST(LeaderboardTest, BoardsWithoutAWholeNumberAreLeftOut) {
  TempFolder data;
  TempFolder::Write(
      data / Leaderboard::kFileName,
      R"({"format": "kestrel-run-leaderboard", "boards": {"highscore": {"best": 12}, "bad": {"best": "x"}}})");
  LogCapture log;
  Runtime runtime(WithData(data.path()));
  EXPECT_EQ(Leaderboard::Of(runtime).BestScore(), 12);
  EXPECT_FALSE(Leaderboard::Of(runtime).BestScore("bad").has_value());
  EXPECT_TRUE(log.Contains("left out"));
}

}  // namespace
}  // namespace engine
