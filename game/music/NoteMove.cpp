/*
 * Each frame shifts the object along its rotated negative z by speed times deltaTime.
 */
#include "game/music/NoteMove.h"

#include "engine/core/Runtime.h"

namespace game {

void NoteMove::OnUpdate() {
  const float step = speed * runtime().time().deltaTime;
  transform().Translate(transform().rotation() * glm::vec3(0.0f, 0.0f, -step));
}

}  // namespace game
