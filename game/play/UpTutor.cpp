/*
 * Holds the run for the jump prompt and records that the tutorial was seen. The mark lives twice:
 * in the preferences, written on entry, and in a static copy that MayHold() tests for each prompt.
 * OnStart() carries the stored value into the copy, so a mark written during a scene takes effect
 * at a later start.
 */
#include "game/play/UpTutor.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputState.h"
#include "game/play/GameController.h"
#include "game/play/SavedKeys.h"
#include "game/runner/MobileInput.h"

namespace game {

int32_t UpTutor::tutorial_trigger = 0;

void UpTutor::OnStart() {
  tutorial_trigger = SavedKeys::tutorial_trigger.Read(runtime().prefs());
}

void UpTutor::OnTriggerEnter(engine::Collider& other) {
  if (!MayHold(other)) return;
  up = true;
  HoldRun(UpObj, gameController.get());
  // Stored only: the other prompts of this scene still work.
  SavedKeys::tutorial_trigger.Write(runtime().prefs(), 1);
}

void UpTutor::OnUpdate() {
  const MobileInput* swipes = MobileInput::Instance.get();
  // The up arrow, the keyboard's jump, answers as a swipe up does.
  const bool key = runtime().input().GetKeyDown(engine::Key::Up);
  // Without a swipe reader in the scene the key still answers the prompt.
  if (!up || !(key || (swipes && swipes->SwipeUp()))) return;
  up = false;
  LetRunGoOn(UpObj, gameController.get());
}

void UpTutor::ClickedRight() {}

void UpTutor::Describe(engine::TypeBuilder<UpTutor>& t) {
  // A static has no pointer to member, so it is exposed through a getter and setter; setting it on
  // one instance changes it for all prompts.
  t.Field("up", &UpTutor::up)
      .Property<int32_t>(
          "tutorial_trigger", [](const UpTutor&) { return tutorial_trigger; },
          [](UpTutor&, const int32_t& value) { tutorial_trigger = value; })
      .Field("gameController", &UpTutor::gameController)
      .Field("UpObj", &UpTutor::UpObj);
  t.Method("Restart", &UpTutor::Restart).Method("ClickedRight", &UpTutor::ClickedRight);
}

}  // namespace game
