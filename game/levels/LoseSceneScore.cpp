/*
 * Reads four stored tallies at start, then matches the active scene's name against a table to
 * choose the one displayed. An unlisted scene leaves the label untouched.
 */
#include "game/levels/LoseSceneScore.h"

#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "game/play/SavedKeys.h"

namespace game {

void LoseSceneScore::OnStart() {
  engine::Preferences& prefs = runtime().prefs();
  int32_t* tallies[] = {&Coin1, &Coin2, &Coin3, &Coin4};
  for (int level = 1; level <= 4; ++level) *tallies[level - 1] = SavedKeys::Coin(level).Read(prefs);

  struct Screen {
    std::string_view scene;
    int32_t tally;
  };
  // Copies the tallies, so it must be built after the loop above has filled them.
  const Screen screens[] = {
      {"LoseScene", Coin1}, {"LoseScene 1", Coin2}, {"LoseScene 2", Coin3}, {"LoseScene 3", Coin4}};
  const std::string& scene = runtime().activeScene().name();
  for (const Screen& screen : screens) {
    if (screen.scene != scene) continue;
    if (engine::Text* text = score.get()) text->SetText(engine::TextFormat::Int(screen.tally));
    return;
  }
}

}  // namespace game
