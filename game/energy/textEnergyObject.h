#pragma once
// Marks the object of the energy label; it has no state and no behaviour of its own.
#include "engine/core/Component.h"

namespace game {

class textEnergyObject : public engine::Component {
  KESTREL_COMPONENT(textEnergyObject)
};

}  // namespace game
