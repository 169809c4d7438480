#include "game/energy/EnergyManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SafeCall.h"
#include "engine/core/TextFormat.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/WallClock.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Text.h"
#include "game/play/SavedKeys.h"

namespace game {

int32_t EnergyManager::totalEnergy = SavedKeys::totalEnergy.fallback;
engine::DateTime EnergyManager::nextEnergyTime;
engine::DateTime EnergyManager::lastAddedTime;

namespace {
constexpr int32_t kRefilledEnergy = 10;
constexpr const char* kEnergyLabelTag = "textEnergy";
constexpr const char* kTimerLabelTag = "textTimer";

// A label of either kind: a rich-text label is a label too.
engine::Ref<engine::Text> LabelTagged(engine::Runtime& runtime, std::string_view tag) {
  engine::Object* object = runtime.FindWithTag(tag);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

// Creation, enable and disable ------------------------------------------------------------

void EnergyManager::OnCreate() {
  auto& ads = engine::Advertising::Of(runtime());
  if (!ads.isInitialized()) ads.Initialize();
}

void EnergyManager::OnEnable() {
  auto& ads = engine::Advertising::Of(runtime());
  rewardedCompletedHandler_ = ads.rewardedAdCompleted().Subscribe(
      [this](const std::string& n, const std::string& p) { RewardedAdCompletedHandler(n, p); });
  rewardedSkippedHandler_ = ads.rewardedAdSkipped().Subscribe(
      [this](const std::string& n, const std::string& p) { RewardedAdSkippedHandler(n, p); });
}

void EnergyManager::OnDisable() {
  auto& ads = engine::Advertising::Of(runtime());
  ads.rewardedAdCompleted().Unsubscribe(std::exchange(rewardedCompletedHandler_, 0));
  ads.rewardedAdSkipped().Unsubscribe(std::exchange(rewardedSkippedHandler_, 0));
}

// Scene start -------------------------------------------------------------------------------

void EnergyManager::OnStart() {
  LevelReached = SavedKeys::levelReached.Read(runtime().prefs());
  Load();
  textEnergy = LabelTagged(runtime(), kEnergyLabelTag);
  textTimer = LabelTagged(runtime(), kTimerLabelTag);
  if (LevelReached > 0) {
    UpdateEnergy();
    UpdateTimer();
    Save();
    // Its first pass runs now, so time spent away is made up before the first frame shows.
    StartRoutine(RestoreRoutine());
    return;
  }
  LevelReached = 1;
  totalEnergy = kRefilledEnergy;
  UpdateEnergy();
  UpdateTimer();
  Save();
}

// The store ---------------------------------------------------------------------------------

void EnergyManager::Load() {
  const engine::Preferences& prefs = runtime().prefs();
  const engine::DateTime now = runtime().clock().Now();
  totalEnergy = SavedKeys::totalEnergy.Read(prefs);
  // Neither time is ever written later than now plus the duration (an empty text reads as
  // that): a later one means the clock went back, or the date was read in another order.
  const engine::DateTime latest = AddDuration(now, restoreDuration);
  nextEnergyTime =
      StringToDate(SavedKeys::nextEnergyTime.Read(prefs), SavedKeys::nextEnergyTime.name, latest);
  lastAddedTime =
      StringToDate(SavedKeys::lastAddedTime.Read(prefs), SavedKeys::lastAddedTime.name, latest);
}

void EnergyManager::Save() {
  engine::Preferences& prefs = runtime().prefs();
  SavedKeys::totalEnergy.Write(prefs, totalEnergy);
  SavedKeys::nextEnergyTime.Write(prefs, nextEnergyTime.ToGeneralText());
  SavedKeys::lastAddedTime.Write(prefs, lastAddedTime.ToGeneralText());
}

engine::DateTime EnergyManager::StringToDate(std::string_view text, std::string_view key,
                                             engine::DateTime latest) const {
  const engine::DateTime fallback = AddDuration(runtime().clock().Now(), restoreDuration);
  if (text.empty()) return fallback;
  const auto parsed = engine::DateTime::ParseGeneral(text);
  if (!parsed) {
    engine::Log::EngineWarning("EnergyManager: stored " + std::string(key) + " \"" +
                               std::string(text) +
                               "\" is not a date; read as now plus the restore duration");
    return fallback;
  }
  // A clock set back, or a date read with day and month swapped, would stall energy.
  if (*parsed > latest) {
    engine::Log::EngineWarning("EnergyManager: stored " + std::string(key) + " \"" +
                               std::string(text) + "\" is too far ahead; read as " +
                               latest.ToGeneralText());
    return latest;
  }
  return *parsed;
}

engine::DateTime EnergyManager::AddDuration(engine::DateTime from, int32_t minutes) {
  return from + engine::TimeSpan(static_cast<int64_t>(minutes) * engine::TimeSpan::kTicksPerMinute);
}

// Labels ------------------------------------------------------------------------------------

void EnergyManager::UpdateEnergy() {
  if (engine::Text* label = textEnergy.get()) label->SetText(engine::TextFormat::Int(totalEnergy));
}

void EnergyManager::UpdateTimer() {
  if (totalEnergy >= maxEnergy) {
    if (engine::Text* label = textTimer.get()) label->SetText("Full");
    return;
  }
  textTimer = LabelTagged(runtime(), kTimerLabelTag);
  engine::Text* label = textTimer.get();
  if (!label) return;
  const engine::TimeSpan left = nextEnergyTime - runtime().clock().Now();
  // Whole hours, not limited to a day.
  const int64_t hours = left.Ticks() / engine::TimeSpan::kTicksPerHour;
  label->SetText(engine::TextFormat::Int(hours) + ":" +
                 engine::TextFormat::TwoDigits(left.Minutes()) + ":" +
                 engine::TextFormat::TwoDigits(left.Seconds()));
}

// Spending and restoring ----------------------------------------------------------------------

void EnergyManager::UseEnergy() {
  // Below zero there is nothing to spend (a hand-edited store); it must not run further down.
  if (totalEnergy <= 0) return;
  --totalEnergy;
  UpdateEnergy();
  Save();
  // The running routine counts from the schedule it already has.
  if (restoring) return;
  if (maxEnergy == totalEnergy + 1)
    nextEnergyTime = AddDuration(runtime().clock().Now(), restoreDuration);
  StartRoutine(RestoreRoutine());
}

engine::Routine EnergyManager::RestoreRoutine() {
  UpdateTimer();
  UpdateEnergy();
  restoring = true;
  for (;;) {
    if (totalEnergy >= maxEnergy) {
      restoring = false;
      co_return;
    }
    const engine::DateTime now = runtime().clock().Now();
    const engine::DateTime lastAdded = lastAddedTime;
    engine::DateTime next = nextEnergyTime;
    bool added = false;
    // Each unit moves the schedule on from its own due time, so no drift builds up.
    while (now > next) {
      if (totalEnergy >= maxEnergy) break;
      ++totalEnergy;
      next = AddDuration(lastAdded > next ? lastAdded : next, restoreDuration);
      added = true;
    }
    if (added) {
      lastAddedTime = runtime().clock().Now();
      nextEnergyTime = next;
    }
    UpdateTimer();
    UpdateEnergy();
    Save();
    co_await engine::NextFrame();
  }
}

// Rewarded advertisements ---------------------------------------------------------------------

void EnergyManager::AddEnergy() {
  if (totalEnergy == kRefilledEnergy) return;
  auto& ads = engine::Advertising::Of(runtime());
  if (ads.IsRewardedAdReady()) ads.ShowRewardedAd();
}

void EnergyManager::RewardedAdCompletedHandler(const std::string&, const std::string&) {
  // Events arrive outside any component step: a fault is logged here, not thrown on.
  engine::SafeCall(*this, "RewardedAdCompletedHandler", [this] {
    engine::Log::Message("Rewarded ad has completed. The user should be rewarded now.");
    SavedKeys::totalEnergy.Write(runtime().prefs(), kRefilledEnergy);
    totalEnergy = kRefilledEnergy;
    UpdateEnergy();
    Save();
    runtime().LoadScene(runtime().activeScene().name());
  });
}

void EnergyManager::RewardedAdSkippedHandler(const std::string&, const std::string&) {
  engine::Log::Message("Rewarded ad was skipped. The user should NOT be rewarded.");
}

void EnergyManager::Describe(engine::TypeBuilder<EnergyManager>& t) {
  t.Field("maxEnergy", &EnergyManager::maxEnergy)
      .Field("restoreDuration", &EnergyManager::restoreDuration);
  t.Method("UseEnergy", &EnergyManager::UseEnergy)
      .Method("AddEnergy", &EnergyManager::AddEnergy)
      .Method("UpdateEnergy", &EnergyManager::UpdateEnergy)
      .Method("Load", &EnergyManager::Load)
      .Method("Save", &EnergyManager::Save);
}

}  // namespace game
