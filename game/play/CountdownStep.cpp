#include "game/play/CountdownStep.h"

#include <limits>

#include "engine/core/TextFormat.h"

namespace game {

CountdownStep::Result CountdownStep::Advance(float& seconds, bool running, float deltaTime,
                                             const engine::Ref<engine::RichText>& label) {
  if (running && seconds > 0.0f) {
    seconds = Lower(seconds, deltaTime);
    // A scene without the label still counts down and goes on.
    if (engine::RichText* text = label.get()) text->text = engine::TextFormat::Whole(seconds);
    return Result::Counted;
  }
  if (seconds < 0.0f) {
    seconds = 0.0f;
    if (engine::RichText* text = label.get()) text->text = "GO";
    return Result::ShowedGo;
  }
  return Result::Idle;
}

float CountdownStep::Lower(float seconds, float deltaTime) {
  const float left = seconds - deltaTime;
  // The smallest normal float: shown as "0", and kept by processors that flush subnormals.
  return left == 0.0f ? -std::numeric_limits<float>::min() : left;
}

}  // namespace game
