/*
 * Copies each level's saved coin tally into its own field and shows their sum once at start, so a
 * tally saved later stays out of the label until OnStart runs again.
 */
#include "game/runner/CoinShow.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "game/play/SavedKeys.h"

namespace game {

void CoinShow::OnStart() {
  // Levels count from 1, so level 1 fills fields[0]; kLevelCount must not exceed these nine
  // entries.
  int* fields[] = {&Coin1, &Coin2, &Coin3, &Coin4, &Coin5, &Coin6, &Coin7, &Coin8, &Coin9};
  int64_t sum = 0;
  for (int level = 1; level <= SavedKeys::kLevelCount; ++level) {
    *fields[level - 1] = SavedKeys::Coin(level).Read(runtime().prefs());
    sum += *fields[level - 1];
  }
  // Tallies are small; a hand-edited store must not overflow the total.
  sum = std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  CoinScore = static_cast<int>(sum);
  if (coinText) coinText->text = engine::TextFormat::Int(CoinScore);
}

}  // namespace game
