#include "game/ui/Rotate.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace game {

void Rotate::OnStart() {
  angle = transform().eulerAngles();
}

void Rotate::OnUpdate() {
  // Kept within a turn so that hours of spinning lose no precision.
  angle.y = std::fmod(angle.y + runtime().time().deltaTime * kDegreesPerSecond, 360.0f);
  transform().SetEulerAngles(angle);
}

}  // namespace game
