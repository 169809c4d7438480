/*
 * Runs ProximityRise::Step each frame with its own raised height, ignoring the result.
 */
#include "game/runner/LogAppear.h"

#include "game/runner/ProximityRise.h"

namespace game {

void LogAppear::OnUpdate() {
  ProximityRise::Step(transform(), player.get(), dist, kRaisedHeight);
}

}  // namespace game
