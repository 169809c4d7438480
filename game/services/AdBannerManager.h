#pragma once
// Shows the advertising banner at the top of the screen while its scene runs: the facade is
// initialised when the component is created, the banner shown at scene start and removed
// when the component is disabled (also when its scene unloads).
#include "engine/core/Component.h"

namespace game {

class AdBannerManager : public engine::Component {
  KESTREL_COMPONENT(AdBannerManager)
 public:
  void OnCreate() override;
  void OnStart() override;
  void OnDisable() override;
};

}  // namespace game
