#pragma once
// The right-lane prompt of the tutorial: holds the run under `rightObj` until the scene's
// right lane control calls ClickedRight().
#include "game/play/TutorialPrompt.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class GameController;

class RightTutor : public TutorialPrompt {
  KESTREL_COMPONENT(RightTutor)
 public:
  /// The right prompt is holding the run.
  bool right = false;
  /// Set by the scene; no step uses it.
  engine::Ref<engine::Animator> animator;
  /// Owner of the song player.
  engine::Ref<GameController> gameController;
  /// The right prompt.
  engine::ObjectRef rightObj;

  /// The right lane control was pressed: lets the run go on if this prompt holds it.
  void ClickedRight();

  bool Holding() const override { return right; }

  void OnTriggerEnter(engine::Collider& other) override;
  /// The right arrow key answers the prompt as the right lane control does.
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<RightTutor>& t);
};

}  // namespace game
