#pragma once
// The menu's daily reward control: a button that is enabled while the daily reward timer
// says a reward is due, a countdown label, and a label for the amount last drawn. Claiming
// draws the amount and starts the next waiting period; the game gives nothing for it.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class DailyReward : public engine::Component {
  KESTREL_COMPONENT(DailyReward)
 public:
  engine::Ref<engine::Button> rewardButton;
  /// "Ready", or the time left as "05h 59m 59s".
  engine::Ref<engine::Text> rewardTimer;
  /// "+75" after a claim; left as the scene has it until then.
  engine::Ref<engine::Text> rewardAmount;
  /// The amount of the last claim in this scene; 0 before any.
  int32_t lastReward = 0;

  /// For the button: takes the reward when one is due.
  void ClaimReward();

  void OnStart() override;
  void OnUpdate() override;

  static void Describe(engine::TypeBuilder<DailyReward>& t);

 private:
  void Refresh();
};

}  // namespace game
