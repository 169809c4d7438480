#pragma once
// Moves and turns an object on the ground plane from the "Horizontal" and "Vertical" axes,
// along the world axes or relative to the main camera's view, with hooks on Space and
// Return.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

namespace game {

class PlayerMove : public engine::Component {
  KESTREL_COMPONENT(PlayerMove)
 public:
  /// World units per second at full axis deflection.
  float speed = 5.0f;
  /// True: the axes move along the world axes; false: relative to the main camera.
  bool worldDirection = false;
  /// Turn the object to face where it moves.
  bool rotatePlayer = true;
  /// Called when Space is pressed; empty is skipped.
  engine::CallbackList spaceAction;
  /// Called when Return is pressed; empty is skipped.
  engine::CallbackList enterAction;

  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<PlayerMove>& t) {
    t.Field("speed", &PlayerMove::speed)
        .Field("worldDirection", &PlayerMove::worldDirection)
        .Field("rotatePlayer", &PlayerMove::rotatePlayer)
        .Field("spaceAction", &PlayerMove::spaceAction)
        .Field("enterAction", &PlayerMove::enterAction);
  }

 private:
  /// The direction the vertical axis moves along, flattened; zero when there is none.
  glm::vec3 ReferenceDirection() const;
};

}  // namespace game
