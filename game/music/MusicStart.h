#pragma once
// Starts the level's song when the runner enters this trigger volume, so the song begins
// at a fixed place on the track; sets the song's playback rate when the level starts.
#include "engine/core/Component.h"
#include "game/play/GameController.h"

namespace game {

class MusicStart : public engine::Component {
  KESTREL_COMPONENT(MusicStart)
 public:
  /// Playback-rate factor given to the song.
  float songSpeed = 0.0f;
  /// Owner of the song source.
  engine::Ref<GameController> gameController;
  /// The song has been started; nothing reads it.
  bool triggered = false;

  void OnStart() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<MusicStart>& t) {
    t.Field("songSpeed", &MusicStart::songSpeed)
        .Field("gameController", &MusicStart::gameController)
        .Field("triggered", &MusicStart::triggered);
  }
};

}  // namespace game
