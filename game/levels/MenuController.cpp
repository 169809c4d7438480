#include "game/levels/MenuController.h"

#include <cstdint>

#include "engine/core/Runtime.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/SavedKeys.h"

namespace game {

// Sets the button's visibility both ways, so any marker other than 1 or 2 hides it.
void MenuController::OnStart() {
  const int32_t marker = SavedKeys::fiftypercent.Read(runtime().prefs());
  ObjectSwitch::Set(continueButton, marker == 1 || marker == 2);
}

}  // namespace game
