#pragma once
// What the tutorial's prompt components share. Each stands in a trigger volume on the
// track; when the runner enters it while the tutorial is still to be seen, game time
// stops, the song pauses and the prompt object is shown until the player makes the
// prompt's gesture. The runner stays marked running throughout, so the gesture's jump or
// lane change is carried out once time goes on.
#include "engine/core/Component.h"

namespace engine {
class Collider;
class Runtime;
}  // namespace engine

namespace game {

class GameController;

class TutorialPrompt : public engine::Component {
 public:
  /// This prompt holds the run now.
  virtual bool Holding() const = 0;

  /// Some prompt of the loaded scenes, hidden ones included, holds the run now.
  static bool AnyHolding(const engine::Runtime& runtime);

  /// Sets the time scale to 1, whatever holds the game; for a scene control.
  void Restart();

 protected:
  /// The runner (tag "Player") entered the volume and the tutorial has not been seen.
  static bool MayHold(const engine::Collider& other);
  /// Shows the prompt, stops game time and pauses the song.
  void HoldRun(const engine::ObjectRef& prompt, GameController* controller);
  /// Hides the prompt and lets game time go on. The song goes on only with a running
  /// runner: a run stopped by the pause menu leaves it to the resume's "GO", so that the
  /// song does not run ahead of the runner.
  void LetRunGoOn(const engine::ObjectRef& prompt, GameController* controller);
};

}  // namespace game
