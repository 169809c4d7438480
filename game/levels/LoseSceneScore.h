#pragma once
// The tally shown in a separate lose scene ("LoseScene", "LoseScene 1" .. "LoseScene 3" for
// levels 1 to 4), picked by the scene's name when it starts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class LoseSceneScore : public engine::Component {
  KESTREL_COMPONENT(LoseSceneScore)
 public:
  /// Shows the level's tally.
  engine::Ref<engine::Text> score;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<LoseSceneScore>& t) {
    t.Field("Coin1", &LoseSceneScore::Coin1)
        .Field("Coin2", &LoseSceneScore::Coin2)
        .Field("Coin3", &LoseSceneScore::Coin3)
        .Field("Coin4", &LoseSceneScore::Coin4)
        .Field("score", &LoseSceneScore::score);
  }

 private:
  /// The stored tallies of levels 1 to 4, as read at start.
  int32_t Coin1 = 0, Coin2 = 0, Coin3 = 0, Coin4 = 0;
};

}  // namespace game
