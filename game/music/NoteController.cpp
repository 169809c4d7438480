#include "game/music/NoteController.h"

#include "engine/core/Runtime.h"

namespace game {
namespace {

/// `from` moved towards `to` by at most `step`; a closer point lands on `to`.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
  const glm::vec3 delta = to - from;
  const float length = glm::length(delta);
  if (length <= step || length == 0.0f) return to;
  return from + delta / length * step;
}

}  // namespace

void NoteController::OnUpdate() {
  engine::Object* runner = player.get();
  if (!runner) return;
  const glm::vec3 here = transform().position();
  distance.z = (here.z + transform().localScale().z * -0.5f) - runner->transform().position().z;
  if (!(distance.z < kSettleGap)) return;
  const float step = speed * runtime().time().deltaTime;
  transform().SetPosition(MoveTowards(here, {here.x, kPlayHeight, here.z}, step));
}

}  // namespace game
