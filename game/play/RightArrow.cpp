/*
 * Switches its own object off at start, then takes a reference to the animator on it.
 */
#include "game/play/RightArrow.h"

#include "engine/anim/Animator.h"

namespace game {

void RightArrow::OnStart() {
  object().SetActive(false);
  anim = GetComponent<engine::Animator>();
}

void RightArrow::Describe(engine::TypeBuilder<RightArrow>& t) {
  t.Field("anim", &RightArrow::anim);
}

}  // namespace game
