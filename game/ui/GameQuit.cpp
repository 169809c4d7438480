/*
 * Saves the preferences before requesting the quit, so the write comes first.
 */
#include "game/ui/GameQuit.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Preferences.h"

namespace game {

void GameQuit::Quit() {
  engine::Log::Message("Quit");
  runtime().prefs().Save();
  runtime().RequestQuit();
}

}  // namespace game
