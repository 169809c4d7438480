/*
 * Keeps the highest and the latest score of each board in memory, and the highest ones also in a
 * JSON file when there is a data folder. The constructor reads that file before a score can come
 * in, so new scores compete with those of earlier runs. A submission goes on to RemoteServices
 * whether or not it is a new best, while the local file is written only for a new best. Trouble
 * with the file ends in a log warning, and play goes on with the scores in memory.
 */
#include "engine/services/Leaderboard.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/services/RemoteServices.h"

namespace engine {

KESTREL_SYSTEM(Leaderboard, SystemOrder::Leaderboard);

namespace {

namespace fs = std::filesystem;

constexpr const char* kFormatName = "kestrel-run-leaderboard";
// A file of exactly 1,048,576 bytes is still read; one byte more and Load sets it aside without
// opening it.
constexpr uintmax_t kMaxBytes = 1u << 20;

// Keeps a damaged file for a look later instead of overwriting it with the next best.
void MoveAside(const fs::path& file, const std::string& problem) {
  std::error_code code;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    // Taken names are skipped so that earlier damaged files survive: with ".damaged-1" present,
    // this one becomes ".damaged-2".
    if (fs::exists(aside, code)) continue;
    fs::rename(file, aside, code);
    if (code)
      Log::EngineWarning("leaderboard: " + file.string() + " " + problem +
                         "; it could not be moved aside (" + code.message() + ")");
    else
      Log::EngineWarning("leaderboard: " + file.string() + " " + problem + "; kept as " +
                         aside.string() + ", scores start empty");
    return;
  }
}

}  // namespace

Leaderboard::Leaderboard(Runtime& runtime) : runtime_(runtime) {
  // Without a data folder file_ stays empty, which Save takes as the sign to write nothing.
  if (!runtime.config().dataDir.empty()) {
    file_ = runtime.config().dataDir / kFileName;
    try {
      Load();
    } catch (const std::exception& e) {
      // No fault of the service may cut the caller's step short.
      best_.clear();
      MoveAside(file_, std::string("cannot be read (") + e.what() + ")");
    }
  }
}

Leaderboard& Leaderboard::Of(Runtime& runtime) {
  return runtime.GetSystem<Leaderboard>();
}

void Leaderboard::SubmitScore(int64_t score, std::string_view board) {
  ++submissions_;
  last_.insert_or_assign(std::string(board), score);
  RemoteServices::Of(runtime_).SubmitScore(board, score);
  auto it = best_.find(board);
  // A board's first score is a best even when it is negative. After that only a higher one counts:
  // with a best of 50, another 50 changes last_ but does not rewrite the file.
  const bool better = it == best_.end() || score > it->second;
  Log::EngineInfo("leaderboard: " + std::to_string(score) + " submitted to '" + std::string(board) +
                  "'" + (better ? " (new best)" : ""));
  if (!better) return;
  best_.insert_or_assign(std::string(board), score);
  // The new best is already in best_, so a failed write loses nothing yet: Save writes all boards,
  // and the next new best tries again.
  try {
    Save();
  } catch (const std::exception& e) {
    Log::EngineWarning(std::string("leaderboard: best scores not saved: ") + e.what());
  }
}

std::optional<int64_t> Leaderboard::BestScore(std::string_view board) const {
  auto it = best_.find(board);
  if (it == best_.end()) return std::nullopt;
  return it->second;
}

std::optional<int64_t> Leaderboard::LastScore(std::string_view board) const {
  auto it = last_.find(board);
  if (it == last_.end()) return std::nullopt;
  return it->second;
}

void Leaderboard::Load() {
  std::error_code code;
  if (!fs::exists(file_, code)) return;
  const auto size = fs::file_size(file_, code);
  if (code || size > kMaxBytes) {
    MoveAside(file_, code ? "cannot be read" : "is too large");
    return;
  }
  std::ifstream in(file_, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  // Each member's type is checked before it is read: a "format" that is a number must
  // set the file aside, not throw in the middle of the caller's step.
  const auto format = json.is_object() ? json.find("format") : json.end();
  const auto boards = json.is_object() ? json.find("boards") : json.end();
  // The order of these tests matters: format and boards may be dereferenced only after the
  // comparison with end(), which is also what both hold when the text did not parse.
  if (json.is_discarded() || !json.is_object() || format == json.end() || !format->is_string() ||
      *format != kFormatName || boards == json.end() || !boards->is_object()) {
    MoveAside(file_, "is damaged");
    return;
  }
  bool skipped = false;
  for (const auto& [board, entry] : boards->items()) {
    // One bad entry does not cost the others: {"best": 120} is read, {"best": 1.5} is skipped.
    // Save builds the file from best_ alone, so a skipped board is gone from it after the next new
    // best.
    if (entry.is_object() && entry.contains("best") && entry["best"].is_number_integer())
      best_[board] = entry["best"].get<int64_t>();
    else
      skipped = true;
  }
  if (skipped)
    Log::EngineWarning("leaderboard: " + file_.string() + " has boards without a whole-number " +
                       "best score; they are left out");
}

void Leaderboard::Save() {
  if (file_.empty()) return;
  nlohmann::json boards = nlohmann::json::object();
  // The double braces make an object, not a list: a best of 120 is stored as {"best": 120} under
  // the board's name, the shape Load expects.
  for (const auto& [board, best] : best_) boards[board] = {{"best", best}};
  const nlohmann::json json = {{"format", kFormatName}, {"version", 1}, {"boards", boards}};
  std::string error;
  if (!AtomicFile::Replace(file_, json.dump(2) + "\n", error))
    Log::EngineWarning("leaderboard: best scores not saved: " + error);
}

}  // namespace engine
