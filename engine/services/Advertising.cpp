/*
 * Runs a simulated advertising network and keeps the state of the banner and of the advertisement
 * on screen. Each full-screen kind has a slot that loads over time; showing empties the slot and
 * sets the pending advertisement, and answering turns that into a stored outcome. The input step
 * advances the loads and raises the event for a stored outcome, so handlers run there and not
 * inside the answer. Initialize has to come before anything can load or be shown. The overlay is
 * optional and only mirrors this state, so the same flow works without it.
 */
#include "engine/services/Advertising.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SystemRegistry.h"
#include "engine/services/AdOverlay.h"

namespace engine {

KESTREL_SYSTEM(Advertising, SystemOrder::Advertising);

namespace {

// A finished load is one that has less than this left: fixed frame steps add up to the
// load time only within rounding.
constexpr float kLoadSlack = 1e-4f;

}  // namespace

Advertising::Advertising(Runtime& runtime)
    // Its own generator, so that fill draws leave the game's random sequence alone.
    : runtime_(runtime), random_(Random::Shared().CurrentSeed() ^ 0x5eedad5u) {}

// Defined here because the header only forward-declares AdOverlay, and destroying the unique_ptr
// needs the complete type.
Advertising::~Advertising() = default;

Advertising& Advertising::Of(Runtime& runtime) {
  return runtime.GetSystem<Advertising>();
}

// Stores the settings with out-of-range values pulled in: a fill rate of 1.5 becomes 1, a load
// time of -2 becomes 0. Without a seed the generator carries on from where it is. Before
// Initialize no load is started, since Initialize does that with whatever settings are then in
// force.
void Advertising::Configure(const AdvertisingConfig& config) {
  config_ = config;
  config_.loadSeconds = std::max(0.0f, config_.loadSeconds);
  config_.fillRate = std::clamp(config_.fillRate, 0.0f, 1.0f);
  config_.overlayCountdownSeconds = std::max(0.0f, config_.overlayCountdownSeconds);
  if (config_.seed) random_.Seed(*config_.seed);
  if (initialized_)
    for (Slot* slot : {&interstitial_, &rewarded_})
      if (!(config_.fill == AdFill::Simulated && slot->loaded)) StartLoad(*slot);

  // An overlay made late has missed earlier calls, so the banner and the pending advertisement are
  // replayed to it.
  if (config_.overlay && !overlay_) {
    overlay_ = std::make_unique<AdOverlay>(runtime_, *this);
    if (bannerShown_) overlay_->ShowBanner(bannerPosition_);
    if (pending_) overlay_->ShowAd(*pending_);
  } else if (!config_.overlay) {
    // Dropping the overlay leaves the pending advertisement in place; AnswerPending still ends it.
    overlay_.reset();
  }
}

// ---------------------------------------------------------------------------------------
// Initialiser and banner
// ---------------------------------------------------------------------------------------

void Advertising::Initialize() {
  if (initialized_) return;
  // Set before the loads start, because AdvanceLoad ignores a facade that is not initialised and a
  // zero load time is settled inside StartLoad.
  initialized_ = true;
  TakePart(SystemPhase::Input, true);
  Log::EngineInfo("advertising: initialised (network " + config_.network + ", app " +
                  config_.appId + ")");
  StartLoad(interstitial_);
  StartLoad(rewarded_);
}

void Advertising::ShowBanner(BannerPosition position) {
  if (!initialized_) {
    Log::EngineWarning("advertising: banner asked for before initialisation; nothing shown");
    return;
  }
  if (bannerShown_ && bannerPosition_ == position) return;
  bannerShown_ = true;
  bannerPosition_ = position;
  Log::EngineInfo(std::string("advertising: banner shown at ") + BannerPositionName(position));
  if (overlay_) overlay_->ShowBanner(position);
}

void Advertising::DestroyBanner() {
  if (!bannerShown_) return;
  bannerShown_ = false;
  Log::EngineInfo("advertising: banner removed");
  if (overlay_) overlay_->HideBanner();
}

// ---------------------------------------------------------------------------------------
// Full-screen advertisements
// ---------------------------------------------------------------------------------------

bool Advertising::IsInterstitialReady() const {
  return IsReady(AdKind::Interstitial);
}
void Advertising::ShowInterstitial() {
  Show(AdKind::Interstitial);
}
bool Advertising::IsRewardedAdReady() const {
  return IsReady(AdKind::Rewarded);
}
void Advertising::ShowRewardedAd() {
  Show(AdKind::Rewarded);
}

bool Advertising::IsReady(AdKind kind) const {
  // An answered advertisement blocks the next one until its event is raised, because answered_ has
  // room for a single outcome.
  return initialized_ && !pending_ && !answered_ && config_.fill != AdFill::NeverReady &&
         SlotOf(kind).loaded;
}

void Advertising::Show(AdKind kind) {
  const std::string what = std::string(AdKindName(kind)) + " advertisement";
  if (!IsReady(kind)) {
    const char* why = !initialized_             ? "the facade is not initialised"
                      : (pending_ || answered_) ? "another advertisement is on screen"
                                                : "none is ready";
    Log::EngineWarning("advertising: " + what + " not shown: " + why);
    return;
  }
  SlotOf(kind).loaded = false;
  pending_ = kind;
  pendingSeconds_ = 0.0f;
  Log::EngineInfo("advertising: showing " + what);
  if (overlay_) overlay_->ShowAd(kind);
}

bool Advertising::AnswerPending(bool completed, std::string& error) {
  if (!pending_) {
    error = "no advertisement is on screen";
    return false;
  }
  const AdKind kind = *pending_;
  // The kind is copied out first, since the reset empties pending_. From here until the next
  // delivery HasPending is false, yet nothing new can be shown.
  pending_.reset();
  answered_ = Outcome{kind, completed};
  const char* how = kind == AdKind::Interstitial ? "closed" : completed ? "completed" : "skipped";
  Log::EngineInfo(std::string("advertising: ") + AdKindName(kind) + " advertisement " + how);
  if (overlay_) overlay_->HideAd();
  // The load counts from the answer, not from the showing, and whatever the slot held by then is
  // discarded.
  StartLoad(SlotOf(kind));
  return true;
}

// ---------------------------------------------------------------------------------------
// The simulated network
// ---------------------------------------------------------------------------------------

void Advertising::StartLoad(Slot& slot) {
  slot.loaded = false;
  switch (config_.fill) {
    case AdFill::AlwaysReady:
      slot.loaded = true;
      return;
    case AdFill::NeverReady:
      // Kept infinite so that no amount of elapsed time could finish this load.
      slot.loadLeft = std::numeric_limits<float>::infinity();
      return;
    case AdFill::Simulated:
      slot.loadLeft = config_.loadSeconds;
      // A load time of zero is decided at once, so the slot can be ready before Initialize
      // returns. If the draw fails, the next input step tries again.
      if (slot.loadLeft <= kLoadSlack) AdvanceLoad(slot, 0.0f);
      return;
  }
}

void Advertising::AdvanceLoad(Slot& slot, float dt) {
  if (!initialized_ || slot.loaded || config_.fill != AdFill::Simulated) return;
  // With a load time of 1 and steps of 0.25, the remainder goes 0.75, 0.5, 0.25, 0, and the fourth
  // step decides whether the slot fills. At a fill rate of 0.25, a drawn value of 0.1 fills it and
  // 0.6 starts another full load.
  slot.loadLeft -= dt;
  if (slot.loadLeft > kLoadSlack) return;
  // Value() includes both ends, so the extremes are decided without a draw.
  const bool filled = config_.fillRate >= 1.0f   ? true
                      : config_.fillRate <= 0.0f ? false
                                                 : random_.Value() < config_.fillRate;
  if (filled)
    slot.loaded = true;
  else
    slot.loadLeft = config_.loadSeconds;  // no advertisement this time: load again
}

void Advertising::OnInput() {
  // Before Initialize nothing loads and nothing can be shown.
  if (!initialized_ && !pending_ && !answered_) {
    // Leaves the input phase so an unused facade costs nothing per frame; Initialize joins it
    // again.
    TakePart(SystemPhase::Input, false);
    return;
  }
  const float dt = runtime_.time().unscaledDeltaTime;
  if (pending_) {
    pendingSeconds_ += dt;
    if (overlay_) overlay_->Update(pendingSeconds_, config_.overlayCountdownSeconds);
  }
  AdvanceLoad(interstitial_, dt);
  AdvanceLoad(rewarded_, dt);
  if (answered_) {
    const Outcome outcome = *answered_;
    // Cleared before the event is raised, so a handler may show the next advertisement straight
    // away if one is loaded.
    answered_.reset();
    Deliver(outcome.kind, outcome.completed);
  }
}

void Advertising::Deliver(AdKind kind, bool completed) {
  // An interstitial raises the same event whatever `completed` says; only rewarded advertisements
  // tell the two endings apart.
  if (kind == AdKind::Interstitial)
    interstitialAdCompleted_.Raise(config_.network, config_.interstitialPlacement);
  else if (completed)
    rewardedAdCompleted_.Raise(config_.network, config_.rewardedPlacement);
  else
    rewardedAdSkipped_.Raise(config_.network, config_.rewardedPlacement);
}

}  // namespace engine
