/*
 * The last character of the active scene's name picks the level. At start it drives the unlock,
 * the tally read from the preferences, the title and the stars; NextLevel derives the following
 * scene from it. Outside a level scene the start submits the total and leaves the popup's fields
 * alone.
 */
#include "game/levels/WinPopUpManager.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "engine/services/Leaderboard.h"
#include "game/levels/BackgroundLoad.h"
#include "game/levels/StarRule.h"
#include "game/play/SavedKeys.h"

namespace game {

namespace {
constexpr const char* kMainMenuScene = "Main Menu";
constexpr const char* kLastLevel = "Level9";

// The digit a level scene's name ends with ("Level3" gives '3'); none for other names.
std::optional<char> LevelDigit(const std::string& sceneName) {
  // back() on an empty string is undefined, so an empty name leaves first.
  if (sceneName.empty()) return std::nullopt;
  const char digit = sceneName.back();
  // A name ending in 0, such as "Level10", gives no digit either.
  if (digit < '1' || digit > '9') return std::nullopt;
  return digit;
}
}  // namespace

void WinPopUpManager::OnStart() {
  engine::Preferences& prefs = runtime().prefs();
  const int64_t total = SavedKeys::CoinTallySum(prefs);
  const std::string& scene = runtime().activeScene().name();
  const std::optional<char> digit = LevelDigit(scene);
  if (!digit) {
    // Outside a level scene there is no level to unlock or show; the total still counts.
    engine::Leaderboard::Of(runtime()).SubmitScore(total);
    return;
  }
  // On "Level3" this is 3, and a stored levelReached below 4 is raised to 4.
  const int level = *digit - '0';

  // Only upwards: levels unlocked further on stay unlocked.
  if (SavedKeys::levelReached.Read(prefs) < level + 1)
    SavedKeys::levelReached.Write(prefs, level + 1);
  coinScoreLocal = SavedKeys::CoinForScene(scene)->Read(prefs);
  engine::Leaderboard::Of(runtime()).SubmitScore(total);

  if (engine::Text* text = scoreAmountText.get())
    text->SetText(engine::TextFormat::Int(coinScoreLocal));
  if (engine::Text* text = levelText.get()) text->SetText(std::string("Level ") + *digit);
  StarRule::Apply(LevelStars, coinScoreLocal);
}

void WinPopUpManager::NextLevel() {
  const std::string scene = runtime().activeScene().name();
  if (scene == kLastLevel) {
    runtime().LoadScene(kMainMenuScene);
    return;
  }
  const std::optional<char> digit = LevelDigit(scene);
  if (!digit) return;
  engine::Log::Message(std::string(1, *digit));
  // "Level3" leads to "Level4"; "Level9" has already gone to the menu above.
  const int next = *digit - '0' + 1;
  StartRoutine(LoadAsyncronously("Level" + std::to_string(next)));
  runtime().SetTimeScale(1.0f);
}

engine::Routine WinPopUpManager::LoadAsyncronously(const std::string& sceneIndex) {
  // This is a plain function that hands back the routine made by BackgroundLoad::Run; NextLevel
  // passes it to StartRoutine.
  return BackgroundLoad::Run(runtime(), loadingScreen, slider, sceneIndex);
}

void WinPopUpManager::RestartLevel() {
  // Unlike GameController::PlayAgain, this touches neither the stored count nor the stored energy.
  runtime().LoadSceneAsync(runtime().activeScene().name());
}

void WinPopUpManager::MainMenu() {
  runtime().LoadSceneAsync(kMainMenuScene);
}

}  // namespace game
