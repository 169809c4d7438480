/*
 * Keeps a button disabled until a waiting time has passed since a stored moment, and counts that
 * time down on a label. The start step restores the moment from the preferences, updates measure
 * from it while the button is disabled, and a click replaces it with the current time. The
 * button's own interactable flag decides whether an update does any work.
 */
#include "game/energy/Chest.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TextFormat.h"
#include "engine/core/TimeSpan.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/play/SavedKeys.h"

namespace game {

namespace {
constexpr float kDefaultMsToWait = 600000.0f;

// Whole seconds, cut toward zero; saturates instead of overflowing (a huge waiting time),
// and not-a-number gives 0.
int64_t WholeSeconds(float seconds) {
  // Not-a-number fails both limit tests below, so it has to leave here, before a cast that is
  // undefined for it.
  if (std::isnan(seconds)) return 0;
  // Just under the int64_t maximum of about 9.22e18, so casting the limit itself stays in range.
  constexpr float kLimit = 9.0e18f;
  if (seconds >= kLimit) return static_cast<int64_t>(kLimit);
  if (seconds <= -kLimit) return -static_cast<int64_t>(kLimit);
  return static_cast<int64_t>(std::trunc(seconds));
}

// At least two digits, the sign before the padding.
std::string TwoDigits(int64_t value) {
  // The padding helper takes an int; a value outside that range already has more than two digits.
  if (value >= INT32_MIN && value <= INT32_MAX)
    return engine::TextFormat::TwoDigits(static_cast<int>(value));
  return engine::TextFormat::Int(value);
}
}  // namespace

void Chest::Describe(engine::TypeBuilder<Chest>& t) {
  t.Field("secondsLeft", &Chest::secondsLeft)
      .Field("chestTimer", &Chest::chestTimer)
      .Field("msToWait", &Chest::msToWait)
      .Field("chestButon", &Chest::chestButon);
  t.Method("ChestClick", &Chest::ChestClick).Method("MsToWait", &Chest::MsToWait);
}

void Chest::OnStart() {
  const std::string text = SavedKeys::LastChestOpen.Read(runtime().prefs());
  if (text.empty()) return;
  uint64_t stored = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, stored);
  // Trailing characters count as a failure too: "123x" parses as 123 but stops before the end.
  // lastChestOpen then keeps its 0, and the elapsed time counts from tick zero.
  if (error != std::errc() || at != end) {
    engine::Log::EngineWarning("Chest: stored " + std::string(SavedKeys::LastChestOpen.name) +
                               " \"" + text + "\" is not a tick count; read as never opened");
    return;
  }
  lastChestOpen = stored;
  SetInteractable(IsChestReady());
}

void Chest::OnUpdate() {
  if (Interactable()) return;
  if (IsChestReady()) {
    SetInteractable(true);
    return;
  }
  ComputeSecondsLeft(ElapsedMilliseconds());
  UpdateLabel();
}

bool Chest::IsChestReady() {
  const uint64_t elapsed = ElapsedMilliseconds();
  engine::Log::Message(std::to_string(elapsed));
  ComputeSecondsLeft(elapsed);
  if (secondsLeft <= 0.0f) {
    if (engine::Text* label = chestTimer.get()) label->SetText("Ready");
    SetInteractable(true);
    return true;
  }
  return false;
}

uint64_t Chest::ElapsedMilliseconds() const {
  const auto now = static_cast<uint64_t>(runtime().clock().Now().Ticks());
  return (now - lastChestOpen) / static_cast<uint64_t>(engine::TimeSpan::kTicksPerMillisecond);
}

void Chest::ComputeSecondsLeft(uint64_t elapsed) {
  secondsLeft = (msToWait - static_cast<float>(elapsed)) / 1000.0f;
}

// Uses up the hours in secondsLeft, so ComputeSecondsLeft has to run before each call. From 590: 0
// hours, 590 / 60 gives 9 minutes, and the remainder by 60 gives 50 seconds, hence "00h 09m 50s".
void Chest::UpdateLabel() {
  const int64_t h = WholeSeconds(secondsLeft) / 3600;
  std::string text = TwoDigits(h) + "h ";
  secondsLeft -= static_cast<float>(h * 3600);
  const int64_t m = WholeSeconds(secondsLeft) / 60;
  text += TwoDigits(m) + "m ";
  const float s = std::fmod(secondsLeft, 60.0f);
  text += TwoDigits(WholeSeconds(std::round(s))) + "s";
  if (engine::Text* label = chestTimer.get()) label->SetText(std::move(text));
}

void Chest::ChestClick() {
  lastChestOpen = static_cast<uint64_t>(runtime().clock().Now().Ticks());
  SavedKeys::LastChestOpen.Write(runtime().prefs(), std::to_string(lastChestOpen));
  SetInteractable(false);
}

// A wait already running changes with it, since only the opening moment is stored and the time
// left is computed afresh.
void Chest::MsToWait() {
  msToWait = kDefaultMsToWait;
}

bool Chest::Interactable() const {
  if (const engine::Button* button = chestButon.get()) return button->interactable;
  return readyWithoutButton_;
}

void Chest::SetInteractable(bool interactable) {
  readyWithoutButton_ = interactable;
  if (engine::Button* button = chestButon.get()) button->interactable = interactable;
}

}  // namespace game
