#pragma once
// A marker whose one operation a control may call; it does nothing: energy is spent by the
// game controller and the energy manager.
#include "engine/core/Component.h"

namespace game {

class EnergyDecreaser : public engine::Component {
  KESTREL_COMPONENT(EnergyDecreaser)
 public:
  void LevelReached() {}

  static void Describe(engine::TypeBuilder<EnergyDecreaser>& t) {
    t.Method("LevelReached", &EnergyDecreaser::LevelReached);
  }
};

}  // namespace game
