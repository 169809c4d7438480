#pragma once
// The sound-effect player: effects by name, played once on top of what its source plays.
// The clips are shared by the whole process and loaded again by each SoundFx that starts.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundFx : public engine::Component {
  KESTREL_COMPONENT(SoundFx)
 public:
  /// Never set and never played.
  static std::shared_ptr<engine::AudioClip> deathsound;
  static std::shared_ptr<engine::AudioClip> splashsound;
  static std::shared_ptr<engine::AudioClip> hitsound;

  /// Plays the effect named exactly `clip` ("hit", "deathh"); any other name plays nothing.
  static void PlaySound(std::string_view clip);

  void OnStart() override;

 private:
  /// The source of the SoundFx that started last; empty once its scene has gone.
  static engine::Ref<engine::AudioSource> audiosrc;
};

}  // namespace game
