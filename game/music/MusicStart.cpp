/*
 * Sets the pitch of the game controller's audio source at start and plays that source when an
 * object tagged "Player" enters the trigger.
 */
#include "game/music/MusicStart.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"

namespace game {

void MusicStart::OnStart() {
  if (gameController && gameController->audioSource) gameController->audioSource->pitch = songSpeed;
}

void MusicStart::OnTriggerEnter(engine::Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  triggered = true;
  if (gameController && gameController->audioSource) gameController->audioSource->Play();
}

}  // namespace game
