/*
 * Loads four stored tallies at start and finds the active scene in a table that pairs each name
 * with a tally and a star group. The match fills the label and passes both to StarRule; with no
 * match, nothing on screen changes.
 */
#include "game/levels/StarAlligner.h"

#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "game/levels/StarRule.h"
#include "game/play/SavedKeys.h"

namespace game {

void StarAlligner::OnStart() {
  engine::Preferences& prefs = runtime().prefs();
  int32_t* tallies[] = {&Coin1, &Coin2, &Coin3, &Coin4};
  for (int level = 1; level <= 4; ++level) *tallies[level - 1] = SavedKeys::Coin(level).Read(prefs);

  struct Screen {
    std::string_view scene;
    int32_t tally;
    const std::vector<engine::ObjectRef>* stars;
  };
  // Tallies are copied here, after loading, while star groups are only pointed to.
  const Screen screens[] = {{"WinScene", Coin1, &Level1Stars},
                            {"WinScene 1", Coin2, &Level2Stars},
                            {"WinScene 2", Coin3, &Level3Stars},
                            {"WinScene 3", Coin4, &Level4Stars}};
  const std::string& scene = runtime().activeScene().name();
  for (const Screen& screen : screens) {
    if (screen.scene != scene) continue;
    if (engine::Text* text = score.get()) text->SetText(engine::TextFormat::Int(screen.tally));
    StarRule::Apply(*screen.stars, screen.tally);
    return;
  }
}

}  // namespace game
