/*
 * Paints the level map in one pass at start: stored values are loaded into the fields, the tallies
 * drive the stars, and the level reached drives the locks. Later changes to the store do not show
 * until the component starts again.
 */
#include "game/levels/StarManager.h"

#include "engine/core/Runtime.h"
#include "game/levels/StarRule.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/SavedKeys.h"

namespace game {

void StarManager::OnStart() {
  engine::Preferences& prefs = runtime().prefs();
  LevelReached = SavedKeys::levelReached.Read(prefs);
  // Order matters: element 0 belongs to level 1, and the list needs at least kLevelCount entries.
  int32_t* tallies[] = {&Coin1, &Coin2, &Coin3, &Coin4, &Coin5, &Coin6, &Coin7, &Coin8, &Coin9};
  for (int level = 1; level <= SavedKeys::kLevelCount; ++level)
    *tallies[level - 1] = SavedKeys::Coin(level).Read(prefs);
  // Time scale belongs to the runtime, so a value set earlier would otherwise stay in force here.
  runtime().SetTimeScale(1.0f);

  const std::vector<engine::ObjectRef>* groups[] = {&Level1Stars, &Level2Stars, &Level3Stars,
                                                    &Level4Stars, &Level5Stars, &Level6Stars,
                                                    &Level7Stars, &Level8Stars, &Level9Stars};
  for (int level = 1; level <= SavedKeys::kLevelCount; ++level)
    StarRule::Apply(*groups[level - 1], *tallies[level - 1]);

  // Indexed from level 2: level 1 is always open.
  const engine::ObjectRef* locks[] = {&Level2Lock, &Level3Lock, &Level4Lock, &Level5Lock,
                                      &Level6Lock, &Level7Lock, &Level8Lock, &Level9Lock};
  const engine::ObjectRef* backgrounds[] = {&Background2, &Background3, &Background4, &Background5,
                                            &Background6, &Background7, &Background8, &Background9};
  for (int level = 2; level <= SavedKeys::kLevelCount; ++level) {
    // With LevelReached 4, levels 2 to 4 open and the loop stops at 5; later locks keep their
    // scene state.
    if (LevelReached < level) break;
    ObjectSwitch::Hide(*locks[level - 2]);
    ObjectSwitch::Show(*backgrounds[level - 2]);
  }
}

}  // namespace game
