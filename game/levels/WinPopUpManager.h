#pragma once
// The popup a finished level opens: unlocks the next level, submits the coin total to the
// leaderboard, shows the level's title, tally and stars, and offers the next level, the
// same level again and the menu.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class WinPopUpManager : public engine::Component {
  KESTREL_COMPONENT(WinPopUpManager)
 public:
  /// The popup's star group: three covers, elements 0 to 2.
  std::vector<engine::ObjectRef> LevelStars;
  /// Title: "Level " and the level's number.
  engine::Ref<engine::Text> levelText;
  /// The finished level's tally, read at start.
  int32_t coinScoreLocal = 0;
  /// Progress bar of the loading view.
  engine::Ref<engine::Slider> slider;
  /// Shown while the next level loads.
  engine::ObjectRef loadingScreen;
  /// Shows coinScoreLocal.
  engine::Ref<engine::Text> scoreAmountText;

  /// The next level in the background, or the menu after the last level.
  void NextLevel();
  /// The same level again; it costs no energy.
  void RestartLevel();
  void MainMenu();
  /// The background load behind this popup's loading view and bar.
  engine::Routine LoadAsyncronously(const std::string& sceneIndex);

  void OnStart() override;

  static void Describe(engine::TypeBuilder<WinPopUpManager>& t) {
    t.Field("LevelStars", &WinPopUpManager::LevelStars)
        .Field("levelText", &WinPopUpManager::levelText)
        .Field("coinScoreLocal", &WinPopUpManager::coinScoreLocal)
        .Field("slider", &WinPopUpManager::slider)
        .Field("loadingScreen", &WinPopUpManager::loadingScreen)
        .Field("scoreAmountText", &WinPopUpManager::scoreAmountText);
    t.Method("NextLevel", &WinPopUpManager::NextLevel)
        .Method("RestartLevel", &WinPopUpManager::RestartLevel)
        .Method("MainMenu", &WinPopUpManager::MainMenu);
  }
};

}  // namespace game
