#pragma once
// Marks the object of a death menu; it has no behaviour of its own.
#include "engine/core/Component.h"

namespace game {

class DeathMenu : public engine::Component {
  KESTREL_COMPONENT(DeathMenu)
};

}  // namespace game
