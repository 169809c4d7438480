/*
 * Maps a coin tally to a star count and switches a group's covers to match.
 */
#include "game/levels/StarRule.h"

#include <algorithm>

#include "game/play/ObjectSwitch.h"

namespace game {

int StarRule::Stars(int tally) {
  if (tally == kFullTally) return 3;
  if (tally >= 6 && tally <= 9) return 2;
  if (tally >= 1 && tally <= 5) return 1;
  return 0;
}

void StarRule::Apply(const std::vector<engine::ObjectRef>& group, int tally) {
  const int stars = Stars(tally);
  if (stars == 0) return;
  const int count = std::min(kGroupSize, static_cast<int>(group.size()));
  // A tally of 7 earns 2 stars, so elements 0 and 1 are hidden and element 2 is shown.
  for (int k = 0; k < count; ++k) ObjectSwitch::Set(group[static_cast<size_t>(k)], k >= stars);
}

}  // namespace game
