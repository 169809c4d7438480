/*
 * Stops and resumes the run on behalf of the tutorial prompts. A derived prompt asks MayHold() on
 * entry, calls HoldRun(), and calls LetRunGoOn() with the same prompt object once answered. Each
 * prompt keeps its own holding flag, which AnyHolding() reads through Holding(); the functions
 * here never set it.
 */
#include "game/play/TutorialPrompt.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/play/GameController.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/UpTutor.h"
#include "game/runner/PlayerController.h"

namespace game {

bool TutorialPrompt::AnyHolding(const engine::Runtime& runtime) {
  bool holding = false;
  runtime.ForEachObject([&](engine::Object& object) {
    // The walk itself goes on after a hit, so the remaining objects are passed over cheaply.
    if (holding) return;
    for (const auto& component : object.components()) {
      const auto* prompt = dynamic_cast<const TutorialPrompt*>(component.get());
      if (prompt && prompt->Holding()) holding = true;
    }
  });
  return holding;
}

bool TutorialPrompt::MayHold(const engine::Collider& other) {
  return other.object().CompareTag("Player") && UpTutor::tutorial_trigger == 0;
}

void TutorialPrompt::HoldRun(const engine::ObjectRef& prompt, GameController* controller) {
  ObjectSwitch::Show(prompt);
  runtime().SetTimeScale(0.0f);
  if (controller && controller->audioSource) controller->audioSource->Pause();
}

void TutorialPrompt::LetRunGoOn(const engine::ObjectRef& prompt, GameController* controller) {
  ObjectSwitch::Hide(prompt);
  runtime().SetTimeScale(1.0f);
  // Placed after the prompt and time scale are dealt with, so a missing controller or song cannot
  // leave the game frozen.
  if (!controller || !controller->audioSource) return;
  // With no runner linked the song goes on; only a runner known to be standing keeps it paused.
  const PlayerController* runner = controller->playerController.get();
  // Going on rather than playing: a song not started yet (before its trigger) stays
  // silent, and one already playing is not started over.
  if (!runner || runner->isRunning) controller->audioSource->UnPause();
}

void TutorialPrompt::Restart() {
  runtime().SetTimeScale(1.0f);
}

}  // namespace game
