#include "game/runner/LevelEnd.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "game/play/SavedKeys.h"

namespace game {

void LevelEnd::OnStart() {
  levelReached = SavedKeys::levelReached.Read(runtime().prefs());
}

void LevelEnd::OnTriggerEnter(engine::Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  // A part the scene left out is skipped; the unlock must still happen.
  if (gameController && gameController->audioSource) gameController->audioSource->Pause();
  if (popupOpener) popupOpener->OpenPopup();
  if (playerController) playerController->isRunning = false;
  if (gameController) gameController->levelFinished = true;
  if (analyticsEvent) analyticsEvent->TriggerEvent();
  // Compared with the value stored now, not the one read at start: the highest level
  // unlocked never goes down, even when something raised it meanwhile.
  levelReached = SavedKeys::levelReached.Read(runtime().prefs());
  if (levelReached <= 1) SavedKeys::levelReached.Write(runtime().prefs(), 2);
}

}  // namespace game
