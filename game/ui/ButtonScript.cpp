/*
 * Forwards a button's click to the calls held in `onInteract`.
 */
#include "game/ui/ButtonScript.h"

namespace game {

void ButtonScript::OnClick() {
  onInteract.Invoke();
}

}  // namespace game
