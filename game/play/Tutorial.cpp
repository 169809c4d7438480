/*
 * Switches its own object off at start, then takes a reference to the animator on it.
 */
#include "game/play/Tutorial.h"

#include "engine/anim/Animator.h"

namespace game {

void Tutorial::OnStart() {
  object().SetActive(false);
  anim = GetComponent<engine::Animator>();
}

void Tutorial::Describe(engine::TypeBuilder<Tutorial>& t) {
  t.Field("anim", &Tutorial::anim);
}

}  // namespace game
