#include "game/music/HeadhPhone.h"

#include "engine/core/Runtime.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/SavedKeys.h"

namespace game {

void HeadhPhone::OnStart() {
  auto& prefs = runtime().prefs();
  value = SavedKeys::HeadPhone.Read(prefs);
  if (value != 0) {
    ObjectSwitch::Hide(headPhone);
    return;
  }
  // A scene without the hint object still records that its first start has passed.
  ObjectSwitch::Show(headPhone);
  value = 1;
  SavedKeys::HeadPhone.Write(prefs, 1);
}

}  // namespace game
