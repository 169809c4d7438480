/*
 * Compares a prop's distance from the runner with a fixed limit.
 */
#include "game/runner/ProximityRise.h"

#include <glm/glm.hpp>

#include "engine/core/Object.h"

namespace game {

bool ProximityRise::Step(engine::Transform& prop, const engine::Object* runner, float& dist,
                         float height) {
  if (!runner) return false;
  const glm::vec3 here = prop.position();
  dist = glm::distance(runner->transform().position(), here);
  // Exactly 8 is not near; `dist` has its new value either way.
  if (dist >= kDistance) return false;
  prop.SetPosition({here.x, height, here.z});
  return true;
}

}  // namespace game
