#include "game/ui/SpriteScroll.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace game {

void SpriteScroll::OnStart() {
  const glm::vec3 position = transform().position();
  startPos = {position.x, position.y};
}

void SpriteScroll::OnUpdate() {
  const double travelled = runtime().time().time * speed;
  double d = travelled - kLoopLength * std::floor(travelled / kLoopLength);
  // Rounding can land a hair below 0 or on the loop's length: both are its start.
  if (!(d >= 0.0 && d < kLoopLength)) d = 0.0;
  transform().SetPosition({startPos.x + static_cast<float>(d), startPos.y, 0.0f});
}

}  // namespace game
