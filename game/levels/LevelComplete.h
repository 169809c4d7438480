#pragma once
// A marker the result scenes carry; it does nothing of its own.
#include "engine/core/Component.h"

namespace game {

class LevelComplete : public engine::Component {
  KESTREL_COMPONENT(LevelComplete)
};

}  // namespace game
