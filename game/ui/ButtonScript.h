#pragma once
// Relays a button press to a list of calls the scene sets up.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace game {

class ButtonScript : public engine::Component {
  KESTREL_COMPONENT(ButtonScript)
 public:
  engine::CallbackList onInteract;

  /// For the button: makes every call of onInteract, in the order the scene lists them.
  void OnClick();

  static void Describe(engine::TypeBuilder<ButtonScript>& t) {
    t.Field("onInteract", &ButtonScript::onInteract).Method("OnClick", &ButtonScript::OnClick);
  }
};

}  // namespace game
