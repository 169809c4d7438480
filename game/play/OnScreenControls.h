#pragma once
// The on-screen controls (lanes, jump, slide) are there only while the runner runs: during
// the start countdown and the countdowns after a pause or a continue a press would do
// nothing, and they would stand in front of the count. Sits on the controls' group, which
// the pause and the controller show and hide as a whole; `pad` holds the buttons.
#include "engine/core/Component.h"

namespace game {

class PlayerController;

class OnScreenControls : public engine::Component {
  KESTREL_COMPONENT(OnScreenControls)
 public:
  /// The runner; when the scene leaves it empty, the object tagged "Player".
  engine::Ref<PlayerController> playerController;
  /// The buttons, shown while the runner runs (a tutorial prompt's hold included).
  engine::ObjectRef pad;

  void OnEnable() override;
  void OnLateUpdate() override;

  static void Describe(engine::TypeBuilder<OnScreenControls>& t);

 private:
  void Match();
};

}  // namespace game
