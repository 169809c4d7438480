/*
 * Switches its own object off at start, then takes a reference to the animator on it.
 */
#include "game/play/UpArrow.h"

#include "engine/anim/Animator.h"

namespace game {

void UpArrow::OnStart() {
  object().SetActive(false);
  anim = GetComponent<engine::Animator>();
}

void UpArrow::Describe(engine::TypeBuilder<UpArrow>& t) {
  t.Field("anim", &UpArrow::anim);
}

}  // namespace game
