/*
 * Wraps another frame stepper and keeps one sample for each frame that it runs. Both step methods
 * let the inner stepper go first and call `Note` only when it succeeds, so a failed step adds
 * nothing. `Note` also refreshes speed, pitch and song rate, which is why the getters give the
 * values last seen.
 */
#include "bench/sync/SyncRecorder.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "game/music/MusicStart.h"
#include "game/play/GameController.h"
#include "game/runner/PlayerController.h"

namespace kestrel::bench {

SyncRecorder::SyncRecorder(app::FrameStepper& inner, engine::Runtime& runtime)
    : inner_(inner), runtime_(runtime) {
  // NaN means the trigger has not been found yet; `Note` looks again each frame until it has a
  // number.
  triggerStart_ = std::numeric_limits<double>::quiet_NaN();
}

bool SyncRecorder::Step() {
  if (!inner_.Step()) return false;
  Note();
  return true;
}

bool SyncRecorder::StepWith(double seconds) {
  if (!inner_.StepWith(seconds)) return false;
  Note();
  return true;
}

void SyncRecorder::Note() {
  SyncSample s;
  s.frame = runtime_.time().frameCount;
  s.timeScale = runtime_.time().timeScale;
  // Without a level, runner or song the sample is still stored, with defaults in the fields that
  // could not be read.
  const game::GameController* level = game::GameController::Instance.get();
  const game::PlayerController* runner = level ? level->playerController.get() : nullptr;
  if (runner) {
    s.z = runner->transform().position().z;
    // Without a character controller the front is simply the runner's z.
    s.front = s.z;
    if (const auto* body = runner->object().GetComponent<engine::CharacterController>())
      s.front = body->bounds().max.z;
    s.running = runner->isRunning;
    speed_ = runner->speed;
  }
  if (const engine::AudioSource* song = level ? level->audioSource.get() : nullptr) {
    s.songFrames = song->timeSamples();
    s.songPlaying = song->isPlaying();
    pitch_ = song->pitch;
    if (const auto clip = song->clip()) songRate_ = clip->sampleRate();
  }
  if (std::isnan(triggerStart_))
    if (const auto* start = runtime_.FindComponent<game::MusicStart>())
      if (const auto* volume = start->object().GetComponent<engine::Collider>())
        triggerStart_ = volume->bounds().min.z;
  samples_.push_back(s);
}

}  // namespace kestrel::bench
