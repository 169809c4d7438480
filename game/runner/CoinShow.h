#pragma once
// The menu's coin total: the nine saved tallies added up once, when the scene starts.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace game {

class CoinShow : public engine::Component {
  KESTREL_COMPONENT(CoinShow)
 public:
  /// Shows the total.
  engine::Ref<engine::Text> coinText;
  /// Sum of the nine tallies.
  int CoinScore = 0;
  /// The tallies as read at start.
  int Coin1 = 0, Coin2 = 0, Coin3 = 0, Coin4 = 0, Coin5 = 0, Coin6 = 0, Coin7 = 0, Coin8 = 0,
      Coin9 = 0;

  void OnStart() override;

  static void Describe(engine::TypeBuilder<CoinShow>& t) {
    t.Field("coinText", &CoinShow::coinText)
        .Field("CoinScore", &CoinShow::CoinScore)
        .Field("Coin1", &CoinShow::Coin1)
        .Field("Coin2", &CoinShow::Coin2)
        .Field("Coin3", &CoinShow::Coin3)
        .Field("Coin4", &CoinShow::Coin4)
        .Field("Coin5", &CoinShow::Coin5)
        .Field("Coin6", &CoinShow::Coin6)
        .Field("Coin7", &CoinShow::Coin7)
        .Field("Coin8", &CoinShow::Coin8)
        .Field("Coin9", &CoinShow::Coin9);
  }
};

}  // namespace game
