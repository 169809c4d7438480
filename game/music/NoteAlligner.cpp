/*
 * Moves an object's world x to -1, 0 or 1 at start.
 */
#include "game/music/NoteAlligner.h"

namespace game {

float NoteAlligner::SnapX(float x) {
  if (x > 0.0f) return 1.0f;
  // Positive x has already returned, so this covers -1 < x <= 0.
  if (x > -1.0f && x < 1.0f) return 0.0f;
  return -1.0f;
}

void NoteAlligner::OnStart() {
  pos = transform().position();
  pos.x = SnapX(pos.x);
  transform().SetPosition(pos);
}

}  // namespace game
