/*
 * Hands its transform and the runner to ProximityRise::Step each frame and logs the distance
 * whenever that call returns true.
 */
#include "game/runner/HurdleController.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/runner/ProximityRise.h"

namespace game {

void HurdleController::OnUpdate() {
  if (ProximityRise::Step(transform(), player.get(), dist, kRaisedHeight))
    engine::Log::Message("Distance is " + engine::TextFormat::Float(dist));
}

}  // namespace game
