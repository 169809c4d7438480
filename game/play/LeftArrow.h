#pragma once
// The left-lane prompt of the tutorial: holds the run under `leftObj` until the scene's
// left lane control calls ClickedLeft().
#include "game/play/TutorialPrompt.h"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

class GameController;

class LeftArrow : public TutorialPrompt {
  KESTREL_COMPONENT(LeftArrow)
 public:
  /// The left prompt is holding the run.
  bool left = false;
  /// Set by the scene; no step uses it.
  engine::Ref<engine::Animator> animator;
  /// Owner of the song player.
  engine::Ref<GameController> gameController;
  /// The left prompt.
  engine::ObjectRef leftObj;

  /// The left lane control was pressed: lets the run go on if this prompt holds it.
  void ClickedLeft();

  bool Holding() const override { return left; }

  void OnTriggerEnter(engine::Collider& other) override;
  /// The left arrow key answers the prompt as the left lane control does.
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<LeftArrow>& t);
};

}  // namespace game
