#pragma once
// How a level's coin tally turns into stars, for every screen that shows them. A star group
// is three scene objects; element k covers star k + 1, so a shown element reads as a star
// not earned.
#include <vector>

#include "engine/core/Ref.h"

namespace game {

class StarRule {
 public:
  static constexpr int kGroupSize = 3;
  static constexpr int kFullTally = 10;

  /// Stars the tally earns: 3 for exactly 10, 2 for 6..9, 1 for 1..5, else 0. With 0 the
  /// rule leaves a group as the scene made it.
  static int Stars(int tally);
  /// Hides the covers of the earned stars and shows the others. A short group or an empty
  /// element is skipped, the rest still set.
  static void Apply(const std::vector<engine::ObjectRef>& group, int tally);
};

}  // namespace game
