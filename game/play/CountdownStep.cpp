#include "game/play/CountdownStep.h"

#include "engine/core/TextFormat.h"

namespace game {

CountdownStep::Result CountdownStep::Advance(float& seconds, bool running, float deltaTime,
                                             const engine::Ref<engine::RichText>& label) {
  if (running && seconds > 0.0f) {
    seconds -= deltaTime;
    label->text = engine::TextFormat::Whole(seconds);
    return Result::Counted;
  }
  if (seconds < 0.0f) {
    seconds = 0.0f;
    label->text = "GO";
    return Result::ShowedGo;
  }
  return Result::Idle;
}

}  // namespace game
