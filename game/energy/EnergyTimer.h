#pragma once
// The daily reward timer: keeps the moment of the next reward in the preferences store,
// answers whether a reward may be given now and how long is left, draws a reward amount and
// starts the next waiting period. One instance lives for the whole game, across scenes.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/TimeSpan.h"
#include "game/play/SavedKeys.h"

namespace game {

class EnergyTimer : public engine::Component {
  KESTREL_COMPONENT(EnergyTimer)
 public:
  /// The live timer, or empty; only the class sets it.
  static const engine::Ref<EnergyTimer>& Instance;

  /// The waiting period between rewards: 6 hours unless the scene says otherwise.
  int32_t rewardHours = 6;
  int32_t rewardMinutes = 0;
  int32_t rewardSeconds = 0;
  /// Bounds of a reward draw, both included; given the wrong way round they are swapped.
  int32_t minRewardValue = 50;
  int32_t maxRewardValue = 100;

  /// Where the next reward moment is kept.
  static constexpr std::string_view kKeyName = SavedKeys::KESTRELBAY_DAILY_REWARD_TIME.name;

  /// From now to the next reward moment; zero or negative once it has passed.
  engine::TimeSpan TimeUntilNextReward();
  bool CanRewardNow();
  /// A draw from the bounds, cut down to a multiple of 5 (toward zero).
  int32_t GetRandomReward();
  /// Starts the next waiting period from now and writes it to disk at once.
  void ResetNextRewardTime();

  void OnCreate() override;

  static void Describe(engine::TypeBuilder<EnergyTimer>& t);

 private:
  /// The stored moment; `now` when nothing is stored. The caller reads the clock once, so
  /// "due now" is exactly now and not a moment ahead of a second reading.
  engine::DateTime NextRewardTime(engine::DateTime now);
  engine::DateTime GetNextRewardTime(engine::DateTime now);
  void SaveNextRewardTime(engine::DateTime moment);

  static engine::Ref<EnergyTimer> instance_;
  /// The damaged stored text last warned about: one warning, not one per query.
  std::string warnedText_;
};

}  // namespace game
