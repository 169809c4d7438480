#pragma once
// Marks the object of the energy timer label; it has no state and no behaviour of its own.
#include "engine/core/Component.h"

namespace game {

class textTimerObject : public engine::Component {
  KESTREL_COMPONENT(textTimerObject)
};

}  // namespace game
