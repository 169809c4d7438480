#pragma once
// The advertising facade: a runtime initialiser, a banner, interstitials and rewarded
// advertisements with readiness queries, and the events that report how each one ended.
//
// One per runtime (Advertising::Of(runtime)); it outlives scenes. The back-end is a
// simulated network (AdvertisingConfig). A shown advertisement stays on screen until it is
// answered: by the overlay's controls in a window, by the script's `ad complete|skip`
// headless (AnswerPending). Its outcome event is never raised inside the Show call or the
// answer: it is delivered at the input step of the next frame (System::OnInput), on the
// main loop, to every handler in subscription order. Nothing here pauses the game.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/services/AdEvent.h"
#include "engine/services/AdKind.h"
#include "engine/services/AdvertisingConfig.h"
#include "engine/services/BannerPosition.h"

namespace engine {

class AdOverlay;
class Runtime;

class Advertising : public System {
 public:
  explicit Advertising(Runtime& runtime);
  ~Advertising() override;
  Advertising(const Advertising&) = delete;
  Advertising& operator=(const Advertising&) = delete;

  /// The runtime's facade, made on first use.
  static Advertising& Of(Runtime& runtime);

  /// Replaces the network's behaviour; loads under way start again with the new timing.
  void Configure(const AdvertisingConfig& config);
  const AdvertisingConfig& config() const { return config_; }

  // Platform runtime initialiser -----------------------------------------------------------
  /// True once Initialize has been called in this process (this runtime).
  bool isInitialized() const { return initialized_; }
  /// Starts the network: advertisements begin to load. Calling it again does nothing.
  void Initialize();

  // Banner ----------------------------------------------------------------------------------
  /// Shows the banner at `position` until DestroyBanner; showing it again moves it.
  void ShowBanner(BannerPosition position);
  void DestroyBanner();
  bool isBannerShown() const { return bannerShown_; }
  BannerPosition bannerPosition() const { return bannerPosition_; }

  // Full-screen advertisements --------------------------------------------------------------
  /// An interstitial has loaded and nothing is on screen.
  bool IsInterstitialReady() const;
  /// Shows the loaded interstitial; its closing arrives as interstitialAdCompleted. Does
  /// nothing (engine warning) when none is ready.
  void ShowInterstitial();
  /// A rewarded advertisement has loaded and nothing is on screen.
  bool IsRewardedAdReady() const;
  /// Shows the loaded rewarded advertisement; exactly one of rewardedAdCompleted and
  /// rewardedAdSkipped follows. Does nothing (engine warning) when none is ready.
  void ShowRewardedAd();

  // Events (network, placement) ---------------------------------------------------------------
  /// An interstitial was closed.
  AdEvent& interstitialAdCompleted() { return interstitialAdCompleted_; }
  /// A rewarded advertisement was watched to the end: reward the player.
  AdEvent& rewardedAdCompleted() { return rewardedAdCompleted_; }
  /// A rewarded advertisement was skipped: no reward.
  AdEvent& rewardedAdSkipped() { return rewardedAdSkipped_; }

  // The advertisement on screen -----------------------------------------------------------------
  /// An advertisement is shown and not yet answered.
  bool HasPending() const { return pending_.has_value(); }
  std::optional<AdKind> pendingKind() const { return pending_; }
  /// Real seconds the advertisement on screen has been shown.
  float pendingSeconds() const { return pendingSeconds_; }
  /// Ends the advertisement on screen. A rewarded one completes (`completed`) or is
  /// skipped; an interstitial is closed either way. The event follows at the next input
  /// step. False with `error` when nothing is on screen.
  bool AnswerPending(bool completed, std::string& error);

  /// Advances loads and the overlay by real time, then delivers the outcome of an answered
  /// advertisement.
  void OnInput() override;

 private:
  struct Slot {
    bool loaded = false;
    float loadLeft = 0.0f;  // real seconds until the current load finishes
  };
  Slot& SlotOf(AdKind kind) { return kind == AdKind::Rewarded ? rewarded_ : interstitial_; }
  const Slot& SlotOf(AdKind kind) const {
    return kind == AdKind::Rewarded ? rewarded_ : interstitial_;
  }
  bool IsReady(AdKind kind) const;
  void Show(AdKind kind);
  void StartLoad(Slot& slot);
  void AdvanceLoad(Slot& slot, float dt);
  void Deliver(AdKind kind, bool completed);

  Runtime& runtime_;
  AdvertisingConfig config_;
  Random random_;
  bool initialized_ = false;
  bool bannerShown_ = false;
  BannerPosition bannerPosition_ = BannerPosition::Top;
  Slot interstitial_;
  Slot rewarded_;
  std::optional<AdKind> pending_;
  float pendingSeconds_ = 0.0f;
  struct Outcome {
    AdKind kind;
    bool completed;
  };
  std::optional<Outcome> answered_;  // waiting for the next input step
  std::unique_ptr<AdOverlay> overlay_;
  AdEvent interstitialAdCompleted_;
  AdEvent rewardedAdCompleted_;
  AdEvent rewardedAdSkipped_;
};

}  // namespace engine
