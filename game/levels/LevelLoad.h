#pragma once
// The menu's level launcher, called by the level buttons: a locked level opens the unlock
// popup, an empty energy store the energy panel, any other level loads in the background
// behind the loading screen.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PopupOpener.h"
#include "engine/ui/Slider.h"

namespace game {

class LevelLoad : public engine::Component {
  KESTREL_COMPONENT(LevelLoad)
 public:
  /// Opens the popup saying the chosen level is still locked.
  engine::Ref<engine::PopupOpener> LevelUnlockPopup;
  /// Full-screen loading view, hidden until a load starts.
  engine::ObjectRef loadingScreen;
  /// Progress bar on the loading screen.
  engine::Ref<engine::Slider> slider;
  /// Shown when a level is chosen with no energy left.
  engine::ObjectRef energyPanel;

  /// A level button: "Level1" .. "Level9"; any other name is ignored.
  void LoadLevel(const std::string& sceneIndex);
  /// Loads the scene in the background with no lock or energy check.
  void LoadLevelOnly(const std::string& sceneIndex);
  /// Loads "New Scene" in the background, with no loading screen.
  void LoadNewScene();
  /// The background load behind this launcher's loading screen and bar.
  engine::Routine LoadAsyncronously(const std::string& sceneIndex);

  void OnStart() override;

  static void Describe(engine::TypeBuilder<LevelLoad>& t) {
    t.Field("LevelUnlockPopup", &LevelLoad::LevelUnlockPopup)
        .Field("loadingScreen", &LevelLoad::loadingScreen)
        .Field("slider", &LevelLoad::slider)
        .Field("LevelReached", &LevelLoad::LevelReached)
        .Field("TotalEnergy", &LevelLoad::TotalEnergy)
        .Field("energyPanel", &LevelLoad::energyPanel);
    t.Method("LoadLevel", &LevelLoad::LoadLevel)
        .Method("LoadLevelOnly", &LevelLoad::LoadLevelOnly)
        .Method("LoadNewScene", &LevelLoad::LoadNewScene);
  }

 private:
  /// Stored level reached and energy, as read when the menu started.
  int32_t LevelReached = 0;
  int32_t TotalEnergy = 0;
};

}  // namespace game
