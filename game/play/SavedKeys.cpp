/*
 * Builds the keys that depend on a level, a runner, a scene or a checkpoint, and sums the level
 * tallies. The lookups by name return no key when the name does not fit, so callers must check
 * before reading or writing.
 */
#include "game/play/SavedKeys.h"

#include <cassert>

namespace game {

namespace {
constexpr std::string_view kRunnerPrefix = "herolevel";
}  // namespace

SavedKey<int32_t> SavedKeys::Coin(int level) {
  assert(level >= 1 && level <= kLevelCount);
  return {kCoinKeys[static_cast<size_t>(level)], 0};
}

std::optional<SavedKey<int32_t>> SavedKeys::CoinForRunner(std::string_view runnerName) {
  // The exact length keeps out longer numbers: "herolevel12" has 11 characters, not 10, and is
  // refused rather than taken for level 2.
  if (runnerName.size() != kRunnerPrefix.size() + 1 || !runnerName.starts_with(kRunnerPrefix))
    return std::nullopt;
  const char digit = runnerName.back();
  if (digit < '1' || digit > '9') return std::nullopt;
  return Coin(digit - '0');
}

std::optional<SavedKey<int32_t>> SavedKeys::CoinForScene(std::string_view sceneName) {
  if (sceneName.empty()) return std::nullopt;
  const char digit = sceneName.back();
  if (digit < '0' || digit > '9') return std::nullopt;
  // Bypasses Coin() because 0 is allowed here: "Level10" gives "Coin0", which CoinTallySum leaves
  // out.
  return SavedKey<int32_t>{kCoinKeys[static_cast<size_t>(digit - '0')], 0};
}

int64_t SavedKeys::CoinTallySum(const engine::Preferences& prefs) {
  // Summed in 64 bits, since nine 32-bit tallies can exceed the 32-bit range.
  int64_t sum = 0;
  for (int level = 1; level <= kLevelCount; ++level) sum += Coin(level).Read(prefs);
  return sum;
}

SavedKey<int32_t> SavedKeys::Checkpoint(std::string_view checkpointName) {
  return {checkpointName, 0};
}

int32_t SavedKeys::CheckpointSituation(std::string_view checkpointName) {
  return checkpointName.find("70Percent") != std::string_view::npos ? 2 : 1;
}

}  // namespace game
