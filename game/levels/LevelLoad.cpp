#include "game/levels/LevelLoad.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/core/Runtime.h"
#include "game/levels/BackgroundLoad.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/SavedKeys.h"

namespace game {

namespace {
constexpr std::string_view kLevelPrefix = "Level";
constexpr const char* kNewScene = "New Scene";

// The level number of "Level1" .. "Level9"; none for any other name.
std::optional<int> LevelNumber(std::string_view name) {
  if (name.size() != kLevelPrefix.size() + 1 || !name.starts_with(kLevelPrefix))
    return std::nullopt;
  const char digit = name.back();
  if (digit < '1' || digit > '9') return std::nullopt;
  return digit - '0';
}
}  // namespace

void LevelLoad::OnStart() {
  engine::Preferences& prefs = runtime().prefs();
  LevelReached = SavedKeys::levelReached.Read(prefs);
  TotalEnergy = SavedKeys::totalEnergy.Read(prefs, SavedKeys::kLauncherEnergyDefault);
}

void LevelLoad::LoadLevel(const std::string& sceneIndex) {
  const std::optional<int> level = LevelNumber(sceneIndex);
  if (!level) return;
  engine::Preferences& prefs = runtime().prefs();
  SavedKeys::fiftypercent.Write(prefs, 0);

  // The lock comes first: a locked level with no energy opens the unlock popup.
  if (*level >= 2 && LevelReached < *level) {
    if (engine::PopupOpener* popup = LevelUnlockPopup.get()) popup->OpenPopup();
    return;
  }
  // Energy given back while the menu stays open (a refill, a restored unit) counts too.
  const int32_t energy =
      std::max(TotalEnergy, SavedKeys::totalEnergy.Read(prefs, SavedKeys::kLauncherEnergyDefault));
  if (energy <= 0) {
    ObjectSwitch::Show(energyPanel);
    return;
  }
  ObjectSwitch::Show(loadingScreen);
  StartRoutine(LoadAsyncronously(sceneIndex));
  runtime().SetTimeScale(1.0f);
}

void LevelLoad::LoadLevelOnly(const std::string& sceneIndex) {
  StartRoutine(LoadAsyncronously(sceneIndex));
}

void LevelLoad::LoadNewScene() {
  runtime().LoadSceneAsync(kNewScene);
}

engine::Routine LevelLoad::LoadAsyncronously(const std::string& sceneIndex) {
  return BackgroundLoad::Run(runtime(), loadingScreen, slider, sceneIndex);
}

}  // namespace game
