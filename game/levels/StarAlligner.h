#pragma once
// The stars and tally of a separate win scene ("WinScene", "WinScene 1" .. "WinScene 3" for
// levels 1 to 4), picked by the scene's name when it starts.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class StarAlligner : public engine::Component {
  KESTREL_COMPONENT(StarAlligner)
 public:
  /// Shows the level's tally.
  engine::Ref<engine::Text> score;
  /// Star groups of levels 1 to 4: three covers each.
  std::vector<engine::ObjectRef> Level1Stars;
  std::vector<engine::ObjectRef> Level2Stars;
  std::vector<engine::ObjectRef> Level3Stars;
  std::vector<engine::ObjectRef> Level4Stars;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<StarAlligner>& t) {
    t.Field("Coin1", &StarAlligner::Coin1)
        .Field("Coin2", &StarAlligner::Coin2)
        .Field("Coin3", &StarAlligner::Coin3)
        .Field("Coin4", &StarAlligner::Coin4)
        .Field("score", &StarAlligner::score)
        .Field("Level1Stars", &StarAlligner::Level1Stars)
        .Field("Level2Stars", &StarAlligner::Level2Stars)
        .Field("Level3Stars", &StarAlligner::Level3Stars)
        .Field("Level4Stars", &StarAlligner::Level4Stars);
  }

 private:
  /// The stored tallies of levels 1 to 4, as read at start.
  int32_t Coin1 = 0, Coin2 = 0, Coin3 = 0, Coin4 = 0;
};

}  // namespace game
