#pragma once
// Menu and popup scenes built in code, over a content folder whose small scenes ("Main Menu",
// "Level1", "Level3" .. "Level5", "New Scene") each hold one object named "Arrived", so a
// finished load shows in the active scene's name and in that object.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Slider.h"
#include "tests/game/GameTestHarness.h"

namespace game::test {

class LevelsTest : public GameTest {
 protected:
  LevelsTest() : GameTest(LevelsConfig()) {}

  static engine::RuntimeConfig LevelsConfig() {
    engine::RuntimeConfig config = Config();
    config.contentDir =
        std::filesystem::path(KESTREL_TESTS_DIR) / "fixtures" / "levels" / "content";
    return config;
  }

  engine::Preferences& prefs() { return runtime.prefs(); }
  const std::string& scene() { return runtime.activeScene().name(); }
  bool Arrived() { return runtime.FindIncludingHidden("Arrived") != nullptr; }

  /// Every value the slider on `object` takes from now on.
  std::vector<float>& RecordBar(std::string_view object) {
    Get<engine::Slider>(object).AddValueListener([this](float v) { barValues.push_back(v); });
    return barValues;
  }
  std::vector<float> barValues;
};

}  // namespace game::test
