#pragma once
// The energy counter of a menu scene: shows the units left and the time to the next one,
// catches up on units earned while the game was closed, brings units back one at a time on
// the wall clock, and refills to 10 after a watched rewarded advertisement.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class EnergyManager : public engine::Component {
  KESTREL_COMPONENT(EnergyManager)
 public:
  /// Units left; shared by every instance and reloaded from the store at each scene start.
  static int32_t totalEnergy;
  /// When the next unit is due. Shared like totalEnergy.
  static engine::DateTime nextEnergyTime;
  /// When the restore routine last added units. Shared like totalEnergy.
  static engine::DateTime lastAddedTime;

  /// The cap for restoring and for the "Full" display; the scene sets it.
  int32_t maxEnergy = 0;
  /// Minutes per restored unit.
  int32_t restoreDuration = 3;

  /// Spends one unit and starts restoring it.
  void UseEnergy();
  /// Shows a rewarded advertisement that refills the energy, when one is ready.
  void AddEnergy();
  void UpdateEnergy();
  void Load();
  void Save();

  void RewardedAdCompletedHandler(const std::string& network, const std::string& placement);
  void RewardedAdSkippedHandler(const std::string& network, const std::string& placement);

  void OnCreate() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

  static void Describe(engine::TypeBuilder<EnergyManager>& t);

 private:
  void UpdateTimer();
  engine::Routine RestoreRoutine();
  static engine::DateTime AddDuration(engine::DateTime from, int32_t minutes);
  /// A stored text read back; a value later than `latest` is read as `latest`.
  engine::DateTime StringToDate(std::string_view text, std::string_view key,
                                engine::DateTime latest) const;

  engine::Ref<engine::Text> textEnergy;
  /// The stored level reached, read at scene start.
  int32_t LevelReached = 0;
  engine::Ref<engine::Text> textTimer;
  bool restoring = false;

  int rewardedCompletedHandler_ = 0;
  int rewardedSkippedHandler_ = 0;
};

}  // namespace game
