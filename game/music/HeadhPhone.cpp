#include "game/music/HeadhPhone.h"

#include "engine/core/Runtime.h"
#include "game/play/SavedKeys.h"

namespace game {

void HeadhPhone::OnStart() {
  auto& prefs = runtime().prefs();
  value = SavedKeys::HeadPhone.Read(prefs);
  if (value != 0) {
    headPhone->SetActive(false);
    return;
  }
  headPhone->SetActive(true);
  value = 1;
  SavedKeys::HeadPhone.Write(prefs, 1);
}

}  // namespace game
