#include "game/runner/LogAppear.h"

namespace game {

void LogAppear::OnUpdate() {
  engine::Object* runner = player.get();
  if (!runner) return;
  const glm::vec3 here = transform().position();
  dist = glm::distance(runner->transform().position(), here);
  if (dist < kRiseDistance) transform().SetPosition({here.x, kRaisedHeight, here.z});
}

}  // namespace game
