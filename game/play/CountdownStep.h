#pragma once
// The per-frame step the pause and resume countdowns share: count down on game time and
// show whole seconds, then "GO" once the count has passed below zero.
#include "engine/core/Ref.h"
#include "engine/ui/RichText.h"

namespace game {

class CountdownStep {
 public:
  enum class Result { Idle, Counted, ShowedGo };

  /// Lowers `seconds` by `deltaTime` while `running` and above 0, showing the whole
  /// number; otherwise, once below 0, sets it to 0 and shows "GO" (the caller then starts
  /// its hide routine).
  static Result Advance(float& seconds, bool running, float deltaTime,
                        const engine::Ref<engine::RichText>& label);

  /// `seconds` lowered by `deltaTime`. A count that lands exactly on 0 has run out all the
  /// same: it is kept just below 0, so that the next step shows "GO" rather than standing
  /// at 0, which is where a count rests after its "GO".
  static float Lower(float seconds, float deltaTime);
};

}  // namespace game
