#pragma once
// Every key the game keeps in the preferences store, with its type and default.
//
// Integers are 32-bit signed. A key written here is the only spelling of it in the game.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/RenderQuality.h"
#include "game/play/SavedKey.h"

namespace game {

class SavedKeys {
 public:
  /// Play counter behind the every-fifth interstitial.
  static constexpr SavedKey<int32_t> count{"count", 0};
  /// Best distance: the runner's z at the best death so far.
  static constexpr SavedKey<float> HighestScore{"HighestScore", 0.0f};
  /// Energy units left. The level launcher reads it with a default of 0 instead.
  static constexpr SavedKey<int32_t> totalEnergy{"totalEnergy", 10};
  static constexpr int32_t kLauncherEnergyDefault = 0;
  /// When the next energy unit comes back; empty stands for now plus the restore period.
  static constexpr SavedKey<std::string> nextEnergyTime{"nextEnergyTime", "",
                                                        SavedTextForm::GeneralDate};
  /// When energy was last added; same form and empty rule as nextEnergyTime.
  static constexpr SavedKey<std::string> lastAddedTime{"lastAddedTime", "",
                                                       SavedTextForm::GeneralDate};
  /// Highest level unlocked; only ever rises.
  static constexpr SavedKey<int32_t> levelReached{"levelReached", 1};
  /// Resume marker of the menu; the game only ever writes 0.
  static constexpr SavedKey<int32_t> fiftypercent{"fiftypercent", 0};
  /// 1 once the jump prompt of the tutorial has been shown.
  static constexpr SavedKey<int32_t> tutorial_trigger{"tutorial_trigger", 0};
  /// 1 once the headphone hint has been shown.
  static constexpr SavedKey<int32_t> HeadPhone{"HeadPhone", 0};
  /// When the daily chest was last opened.
  static constexpr SavedKey<std::string> LastChestOpen{"LastChestOpen", "",
                                                       SavedTextForm::DecimalTicks};
  /// When the next daily reward is due; empty means due now.
  static constexpr SavedKey<std::string> KESTRELBAY_DAILY_REWARD_TIME{
      "KESTRELBAY_DAILY_REWARD_TIME", "", SavedTextForm::PackedDateTime};

  /// Loudness of the songs and of the sound effects, 0..1 (the settings panel).
  static constexpr SavedKey<float> musicVolume{"musicVolume", 1.0f};
  static constexpr SavedKey<float> effectsVolume{"effectsVolume", 1.0f};
  /// Drawing quality: "low", "medium", "high", or "auto" for the renderer's own choice for the
  /// device (low on a software driver); the renderer reads it every frame and takes what it
  /// does not know as "auto" too.
  static constexpr SavedKey<std::string> quality{engine::RenderQuality::kPreferenceKey,
                                                 engine::RenderQuality::kAuto};

  static constexpr int kLevelCount = 9;
  /// Most coins picked up in one run of level 1..9 ("Coin1".."Coin9"); level must be 1..9.
  static SavedKey<int32_t> Coin(int level);
  /// The tally a runner's coins go to: "herolevel3" gives "Coin3"; any other name none.
  static std::optional<SavedKey<int32_t>> CoinForRunner(std::string_view runnerName);
  /// The tally of a level scene: "Coin" and the scene name's last character, when that is a
  /// digit ("Level3" gives "Coin3").
  static std::optional<SavedKey<int32_t>> CoinForScene(std::string_view sceneName);
  /// The sum of the nine coin tallies: the leaderboard score.
  static int64_t CoinTallySum(const engine::Preferences& prefs);

  /// A checkpoint's situation, stored under the checkpoint object's own name (the key
  /// borrows `checkpointName`): 0 never passed, 1 half way, 2 seventy percent.
  static SavedKey<int32_t> Checkpoint(std::string_view checkpointName);
  /// The situation a checkpoint of this name stores when passed.
  static int32_t CheckpointSituation(std::string_view checkpointName);

 private:
  static constexpr std::array<std::string_view, 10> kCoinKeys{
      "Coin0", "Coin1", "Coin2", "Coin3", "Coin4", "Coin5", "Coin6", "Coin7", "Coin8", "Coin9"};
};

}  // namespace game
