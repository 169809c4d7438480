/*
 * Looks up the object's own animator at start, for FishTrigger to fire.
 */
#include "game/runner/Fish1.h"

namespace game {

void Fish1::OnStart() {
  anim1 = GetComponent<engine::Animator>();
}

}  // namespace game
