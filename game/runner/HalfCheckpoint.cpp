/*
 * Crossing the trigger shows both effects, makes this object the controller's current checkpoint,
 * notes the song position and saves the checkpoint's situation. OnStart has to come first, because
 * it hides the effects and finds the controller that the crossing uses. The noted time is static,
 * so all checkpoints share one value and the latest crossing wins.
 */
#include "game/runner/HalfCheckpoint.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "engine/physics/Collider.h"
#include "game/play/GameController.h"
#include "game/play/ObjectSwitch.h"
#include "game/play/SavedKeys.h"

namespace game {

float HalfCheckpoint::respawnTime = 0.0f;

void HalfCheckpoint::OnStart() {
  ObjectSwitch::Hide(FX);
  ObjectSwitch::Hide(FX2);
  gameController = runtime().FindComponent<GameController>();
}

void HalfCheckpoint::OnTriggerEnter(engine::Collider& other) {
  if (!other.object().CompareTag("Player")) return;
  ObjectSwitch::Show(FX);
  ObjectSwitch::Show(FX2);
  if (gameController) gameController->currentCheckpoint = &object();
  // Without a controller or a song the time is 0, and that 0 still replaces the respawnTime of an
  // earlier crossing.
  const engine::AudioSource* song = gameController ? gameController->audioSource.get() : nullptr;
  const float songTime = song ? song->time() : 0.0f;
  engine::Log::Message("Music starts at" + engine::TextFormat::Float(songTime));
  respawnTime = songTime;
  SavedKeys::Checkpoint(name()).Write(runtime().prefs(), SavedKeys::CheckpointSituation(name()));
  if (anim) anim->SetBool("Triggered", true);
}

void HalfCheckpoint::Describe(engine::TypeBuilder<HalfCheckpoint>& t) {
  t.Field("checkpointCondition", &HalfCheckpoint::checkpointCondition)
      .Field("anim", &HalfCheckpoint::anim)
      .Field("gameController", &HalfCheckpoint::gameController)
      .Field("FX", &HalfCheckpoint::FX)
      .Field("FX2", &HalfCheckpoint::FX2);
}

}  // namespace game
