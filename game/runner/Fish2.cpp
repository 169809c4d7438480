/*
 * Looks up the object's own animator at start, for FishTrigger to fire.
 */
#include "game/runner/Fish2.h"

namespace game {

void Fish2::OnStart() {
  anim2 = GetComponent<engine::Animator>();
}

}  // namespace game
