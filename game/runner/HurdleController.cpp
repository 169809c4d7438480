#include "game/runner/HurdleController.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace game {

void HurdleController::OnUpdate() {
  engine::Object* runner = player.get();
  if (!runner) return;
  const glm::vec3 here = transform().position();
  dist = glm::distance(runner->transform().position(), here);
  if (dist < kRiseDistance) {
    transform().SetPosition({here.x, kRaisedHeight, here.z});
    engine::Log::Message("Distance is " + engine::TextFormat::Float(dist));
  }
}

}  // namespace game
