/*
 * Keeps one persistent timer whose due moment lives in the preferences store, not in the object.
 * Queries read the clock once, load the stored text and subtract, so a missing or unreadable
 * moment counts as due at once. Drawing an amount neither checks that a reward is due nor starts
 * the next wait; callers ask CanRewardNow, draw, then call ResetNextRewardTime. That last call
 * overwrites the stored moment, which later queries read back.
 */
#include "game/energy/EnergyTimer.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/Preferences.h"
#include "game/play/SavedKeys.h"
#include "game/play/SavedMoment.h"

namespace game {

engine::Ref<EnergyTimer> EnergyTimer::instance_;
// Bound to instance_ itself, so readers see each change made in OnCreate but cannot assign through
// it.
const engine::Ref<EnergyTimer>& EnergyTimer::Instance = EnergyTimer::instance_;

namespace {
constexpr int64_t kRewardStep = 5;

// Uniform over lo..hi, both included, for any two 32-bit bounds (lo <= hi).
int64_t Draw(engine::Random& random, int64_t lo, int64_t hi) {
  // Computed in 64 bits because the full 32-bit range has 2^32 values.
  const int64_t span = hi - lo + 1;  // 1 .. 2^32
  if (span <= INT32_MAX) return lo + random.Range(0, static_cast<int>(span));
  // Wider than one draw reaches: two 16-bit halves, top draws rejected to stay uniform.
  constexpr uint64_t kDraws = uint64_t{1} << 32;
  // The largest multiple of span within 2^32. For a span of 3,000,000,000 it is 3,000,000,000;
  // keeping the draws above it would make low remainders more likely.
  const uint64_t limit = kDraws - kDraws % static_cast<uint64_t>(span);
  uint64_t value = 0;
  do {
    value = (static_cast<uint64_t>(random.Range(0, 1 << 16)) << 16) |
            static_cast<uint64_t>(random.Range(0, 1 << 16));
  } while (value >= limit);
  return lo + static_cast<int64_t>(value % static_cast<uint64_t>(span));
}
}  // namespace

void EnergyTimer::Describe(engine::TypeBuilder<EnergyTimer>& t) {
  t.Field("rewardHours", &EnergyTimer::rewardHours)
      .Field("rewardMinutes", &EnergyTimer::rewardMinutes)
      .Field("rewardSeconds", &EnergyTimer::rewardSeconds)
      .Field("minRewardValue", &EnergyTimer::minRewardValue)
      .Field("maxRewardValue", &EnergyTimer::maxRewardValue);
  t.Method("ResetNextRewardTime", &EnergyTimer::ResetNextRewardTime);
}

void EnergyTimer::OnCreate() {
  EnergyTimer* alive = instance_.get();
  // A second timer, such as one in a reloaded scene, removes its own object and leaves the first
  // in charge.
  if (alive && alive != this && !alive->object().destroyed()) {
    runtime().Destroy(object());
    return;
  }
  instance_ = this;
  runtime().DontDestroyOnLoad(object());
}

// The stored moment --------------------------------------------------------------------------

engine::DateTime EnergyTimer::NextRewardTime(engine::DateTime now) {
  return GetNextRewardTime(now);
}

engine::DateTime EnergyTimer::GetNextRewardTime(engine::DateTime now) {
  const auto& key = SavedKeys::KESTRELBAY_DAILY_REWARD_TIME;
  const std::string text = key.Read(runtime().prefs());
  if (text.empty()) return now;
  if (auto moment = SavedMoment::FromText(key.form, text, runtime().clock().Zone())) {
    // A readable value rearms the warning, so the same damaged text appearing later is logged
    // again.
    warnedText_.clear();
    return *moment;
  }
  // Not a number, or not a date the packed form can hold: due now, as an empty text.
  if (text != warnedText_) {
    engine::Log::EngineWarning("EnergyTimer: stored " + std::string(key.name) + " \"" + text +
                               "\" is not a date; read as now");
    warnedText_ = text;
  }
  return now;
}

void EnergyTimer::SaveNextRewardTime(engine::DateTime moment) {
  const auto& key = SavedKeys::KESTRELBAY_DAILY_REWARD_TIME;
  engine::Preferences& prefs = runtime().prefs();
  // Form and zone must match those used in GetNextRewardTime, or the moment reads back shifted or
  // unreadable.
  key.Write(prefs, SavedMoment::ToText(key.form, moment, runtime().clock().Zone()));
  prefs.Save();
}

// Queries ------------------------------------------------------------------------------------

engine::TimeSpan EnergyTimer::TimeUntilNextReward() {
  const engine::DateTime now = runtime().clock().Now();
  return NextRewardTime(now) - now;
}

bool EnergyTimer::CanRewardNow() {
  return TimeUntilNextReward() <= engine::TimeSpan::Zero();
}

int32_t EnergyTimer::GetRandomReward() {
  int64_t lo = minRewardValue, hi = maxRewardValue;
  if (lo > hi) std::swap(lo, hi);
  const int64_t drawn = Draw(engine::Random::Shared(), lo, hi);
  // Integer division drops the remainder: 73 gives 70 and -7 gives -5. With bounds 50 and 100,
  // only a draw of exactly 100 yields 100.
  return static_cast<int32_t>(drawn / kRewardStep * kRewardStep);
}

void EnergyTimer::ResetNextRewardTime() {
  // Each part saturates rather than wrapping, and the sum stops at the last valid date.
  const engine::TimeSpan period = engine::TimeSpan::FromHours(rewardHours) +
                                  engine::TimeSpan::FromMinutes(rewardMinutes) +
                                  engine::TimeSpan::FromSeconds(rewardSeconds);
  // Counted from now rather than from the old due moment, so a late claim still waits the full
  // period.
  SaveNextRewardTime(runtime().clock().Now() + period);
}

}  // namespace game
