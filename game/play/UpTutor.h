#pragma once
// The jump prompt of the tutorial: holds the run under `UpObj` until an upward swipe.
// Showing it marks the tutorial as seen in the store; from the next scene start on, every
// scene with an UpTutor loads that mark and no prompt holds the run any more.
#include <cstdint>

#include "game/play/TutorialPrompt.h"

namespace game {

class GameController;

class UpTutor : public TutorialPrompt {
  KESTREL_COMPONENT(UpTutor)
 public:
  /// The jump prompt is holding the run.
  bool up = false;
  /// Tutorial seen, as loaded when the scene started; shared by every prompt; 0 at
  /// program start, and kept by a scene without an UpTutor.
  static int32_t tutorial_trigger;
  /// Owner of the song player.
  engine::Ref<GameController> gameController;
  /// The jump prompt.
  engine::ObjectRef UpObj;

  /// Does nothing.
  void ClickedRight();

  bool Holding() const override { return up; }

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<UpTutor>& t);
};

}  // namespace game
