#include "game/play/OnScreenControls.h"

#include "engine/core/Runtime.h"
#include "game/play/ObjectSwitch.h"
#include "game/runner/PlayerController.h"

namespace game {

void OnScreenControls::OnEnable() {
  if (!playerController)
    if (engine::Object* runner = runtime().FindWithTag("Player"))
      playerController = runner->GetComponent<PlayerController>();
  // Shown again by a resume or a respawn: right at once, not one drawn frame later.
  Match();
}

void OnScreenControls::OnLateUpdate() {
  // After the frame's steps and deferred calls, which are where the runner starts and stops.
  Match();
}

void OnScreenControls::Match() {
  const PlayerController* runner = playerController.get();
  ObjectSwitch::Set(pad, runner && runner->isRunning);
}

void OnScreenControls::Describe(engine::TypeBuilder<OnScreenControls>& t) {
  t.Field("playerController", &OnScreenControls::playerController)
      .Field("pad", &OnScreenControls::pad);
}

}  // namespace game
