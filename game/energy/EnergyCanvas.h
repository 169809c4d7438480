#pragma once
// Marks the canvas that shows the energy; it has no state and no behaviour of its own.
#include "engine/core/Component.h"

namespace game {

class EnergyCanvas : public engine::Component {
  KESTREL_COMPONENT(EnergyCanvas)
};

}  // namespace game
