/*
 * Shows on a button and a label how long the shared EnergyTimer says is left, and claims the
 * reward from it. The start step, every update and a successful claim go through the same refresh,
 * so no countdown is held here; only the last amount drawn is kept.
 */
#include "game/energy/DailyReward.h"

#include <string>

#include "engine/core/TextFormat.h"
#include "engine/core/TimeSpan.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/energy/EnergyTimer.h"

namespace game {

namespace {
// Whole seconds rounded up, so the label never reads zero before the reward is due.
std::string Countdown(engine::TimeSpan left) {
  const int64_t perSecond = engine::TimeSpan::kTicksPerSecond;
  const int64_t ticks = left.Ticks();
  // A started second counts as a whole one: 1.2 s left gives 1 + 1 = 2, shown as "00h 00m 02s".
  const int64_t seconds = ticks / perSecond + (ticks % perSecond > 0 ? 1 : 0);
  const int64_t hours = seconds / 3600;
  const std::string h = hours < 100 ? engine::TextFormat::TwoDigits(static_cast<int>(hours))
                                    : engine::TextFormat::Int(hours);
  return h + "h " + engine::TextFormat::TwoDigits(static_cast<int>(seconds / 60 % 60)) + "m " +
         engine::TextFormat::TwoDigits(static_cast<int>(seconds % 60)) + "s";
}
}  // namespace

void DailyReward::Describe(engine::TypeBuilder<DailyReward>& t) {
  t.Field("rewardButton", &DailyReward::rewardButton)
      .Field("rewardTimer", &DailyReward::rewardTimer)
      .Field("rewardAmount", &DailyReward::rewardAmount)
      .Field("lastReward", &DailyReward::lastReward);
  t.Method("ClaimReward", &DailyReward::ClaimReward);
}

void DailyReward::OnStart() {
  Refresh();
}

void DailyReward::OnUpdate() {
  Refresh();
}

void DailyReward::ClaimReward() {
  EnergyTimer* timer = EnergyTimer::Instance.get();
  // The timer is asked again here, so a call while no reward is due changes nothing.
  if (!timer || !timer->CanRewardNow()) return;
  lastReward = timer->GetRandomReward();
  timer->ResetNextRewardTime();
  if (engine::Text* label = rewardAmount.get())
    label->SetText((lastReward >= 0 ? "+" : "") + engine::TextFormat::Int(lastReward));
  // Brings the button and the countdown in line with the new period at once, not at the next
  // update.
  Refresh();
}

void DailyReward::Refresh() {
  EnergyTimer* timer = EnergyTimer::Instance.get();
  engine::Button* button = rewardButton.get();
  // Without a timer the button is off and the countdown label keeps its text.
  if (!timer) {
    if (button) button->interactable = false;
    return;
  }
  const engine::TimeSpan left = timer->TimeUntilNextReward();
  const bool due = left <= engine::TimeSpan::Zero();
  if (button) button->interactable = due;
  if (engine::Text* label = rewardTimer.get()) label->SetText(due ? "Ready" : Countdown(left));
}

}  // namespace game
