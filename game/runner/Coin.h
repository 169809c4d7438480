#pragma once
// A coin on the track: rises to collecting height as the runner nears, and when the runner
// passes through it adds to the run's coin score and raises the level's saved tally.
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/play/GameController.h"

namespace game {

class Coin : public engine::Component {
  KESTREL_COMPONENT(Coin)
 public:
  /// At a pickup, the field of the runner's level takes the saved tally read just before.
  int Coin1 = 0, Coin2 = 0, Coin3 = 0, Coin4 = 0, Coin5 = 0, Coin6 = 0, Coin7 = 0, Coin8 = 0,
      Coin9 = 0;
  /// Set by the scene; the coin plays no sound of its own.
  std::shared_ptr<engine::AudioClip> soundToPlay;
  float volume = 0.0f;
  /// The coin's own source, found at start; never played.
  engine::Ref<engine::AudioSource> audioSource;
  /// Hidden at start, shown at the pickup.
  engine::ObjectRef PickupEffect;
  /// Restarted at the pickup.
  engine::Ref<engine::Animator> pickup_Effect;
  /// The runner.
  engine::ObjectRef player;
  /// Distance to the runner, this frame.
  float dist = 0.0f;

  /// Where the coin stands once the runner is near (see ProximityRise).
  static constexpr float kCollectHeight = 2.0f;

  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Describe(engine::TypeBuilder<Coin>& t) {
    t.Field("Coin1", &Coin::Coin1)
        .Field("Coin2", &Coin::Coin2)
        .Field("Coin3", &Coin::Coin3)
        .Field("Coin4", &Coin::Coin4)
        .Field("Coin5", &Coin::Coin5)
        .Field("Coin6", &Coin::Coin6)
        .Field("Coin7", &Coin::Coin7)
        .Field("Coin8", &Coin::Coin8)
        .Field("Coin9", &Coin::Coin9)
        .Field("soundToPlay", &Coin::soundToPlay)
        .Field("volume", &Coin::volume)
        .Field("audioSource", &Coin::audioSource)
        .Field("PickupEffect", &Coin::PickupEffect)
        .Field("pickup_Effect", &Coin::pickup_Effect)
        .Field("player", &Coin::player)
        .Field("dist", &Coin::dist);
  }

 private:
  /// The field that mirrors level 1..9's tally.
  int& LevelField(int level);

  engine::Ref<GameController> gameController;
};

}  // namespace game
