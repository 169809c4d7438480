#include "game/runner/SceneChangeLevelEnd.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/play/SavedKeys.h"

namespace game {

void SceneChangeLevelEnd::OnStart() {
  levelReached = SavedKeys::levelReached.Read(runtime().prefs());
}

void SceneChangeLevelEnd::OnTriggerEnter(engine::Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  // Compared with the value stored now, not the one read at start: the highest level
  // unlocked never goes down, even when something raised it meanwhile.
  levelReached = SavedKeys::levelReached.Read(runtime().prefs());
  if (levelReached <= unlocks_ - 1) SavedKeys::levelReached.Write(runtime().prefs(), unlocks_);
  if (sceneTransition) sceneTransition->PerformTransition();
  if (playerController) playerController->isRunning = false;
  if (gameController) gameController->levelFinished = true;
  if (gameController && gameController->audioSource) gameController->audioSource->Pause();
}

}  // namespace game
