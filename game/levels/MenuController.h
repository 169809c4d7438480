#pragma once
// The menu's continue control, shown only while the stored resume marker says a run was
// left half way (1) or at seventy percent (2).
#include "engine/core/Component.h"

namespace game {

class MenuController : public engine::Component {
  KESTREL_COMPONENT(MenuController)
 public:
  engine::ObjectRef continueButton;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<MenuController>& t) {
    t.Field("continueButton", &MenuController::continueButton);
  }
};

}  // namespace game
