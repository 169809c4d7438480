/*
 * Each frame copies one coordinate from another object and keeps the other two.
 */
#include "game/ui/LoaderFollow.h"

namespace game {

void LoaderFollow::OnUpdate() {
  engine::Object* loader = loaderTransform.get();
  if (!loader) return;
  const glm::vec3 own = transform().position();
  transform().SetPosition({loader->transform().position().x, own.y, own.z});
}

}  // namespace game
