#pragma once
// The Space key restarts the game from the first scene of the scene list. Only for scenes
// where Space has no other use.
#include "engine/core/Component.h"

namespace game {

class restart : public engine::Component {
  KESTREL_COMPONENT(restart)
 public:
  void OnUpdate() override;
};

}  // namespace game
