#pragma once
// The leaderboard service: scores submitted to named boards, with no completion callback.
//
// One per runtime (Leaderboard::Of(runtime)). The local back-end keeps each board's best
// score in leaderboard.json in the data folder, replaced atomically on every new best,
// so it carries over to the next run; with no data folder it keeps them in memory only.
// A damaged file is set aside and reported; the boards then start empty. When the shared
// services are connected (RemoteServices), every score goes to the server as well.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/System.h"

namespace engine {

class Runtime;

class Leaderboard : public System {
 public:
  /// The board a score goes to when none is named.
  static constexpr const char* kDefaultBoard = "highscore";
  static constexpr const char* kFileName = "leaderboard.json";

  explicit Leaderboard(Runtime& runtime);

  static Leaderboard& Of(Runtime& runtime);

  /// Submits a score; the board keeps the highest one.
  void SubmitScore(int64_t score, std::string_view board = kDefaultBoard);
  /// The highest score submitted to the board so far (also in earlier runs), if any.
  std::optional<int64_t> BestScore(std::string_view board = kDefaultBoard) const;
  /// The score submitted last in this run, if any.
  std::optional<int64_t> LastScore(std::string_view board = kDefaultBoard) const;
  /// Scores submitted in this run, to any board.
  int submissionCount() const { return submissions_; }

  /// leaderboard.json in the data folder; empty when scores live in memory only.
  const std::filesystem::path& file() const { return file_; }

 private:
  void Load();
  void Save();

  Runtime& runtime_;
  std::filesystem::path file_;
  std::map<std::string, int64_t, std::less<>> best_;
  std::map<std::string, int64_t, std::less<>> last_;
  int submissions_ = 0;
};

}  // namespace engine
