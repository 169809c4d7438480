/*
 * Polls the Space key on each update and loads scene 0 when pressed.
 */
#include "game/ui/restart.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "engine/input/Key.h"

namespace game {

void restart::OnUpdate() {
  if (runtime().input().GetKeyDown(engine::Key::Space)) runtime().LoadScene(0);
}

}  // namespace game
