#pragma once
// How the simulated advertising network behaves. The program sets it from its options.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

enum class AdFill {
  /// An advertisement loads for `loadSeconds` after initialise and after each one shown;
  /// a finished load has one with the chance `fillRate`, else it loads again.
  Simulated,
  /// Ready as soon as the facade is initialised and nothing is on screen.
  AlwaysReady,
  /// Never has an advertisement to show.
  NeverReady,
};

struct AdvertisingConfig {
  AdFill fill = AdFill::Simulated;
  /// Real (driver) seconds one load takes; typical 1.
  float loadSeconds = 1.0f;
  /// Chance 0..1 that a finished load has an advertisement; 1 always, 0 never.
  float fillRate = 1.0f;
  /// Seed of the fill draws; unset takes the seed of Random::Shared() at construction.
  std::optional<uint32_t> seed;
  /// Draw advertisements and the banner as full-screen interface objects (windowed runs).
  /// Headless runs leave it off: nothing is drawn and the script answers.
  bool overlay = false;
  /// Real seconds before the overlay's close control appears; typical 5.
  float overlayCountdownSeconds = 5.0f;
  /// Names passed with every event.
  std::string network = "Simulated";
  std::string interstitialPlacement = "interstitial";
  std::string rewardedPlacement = "rewardedVideo";
  std::string appId = "kestrel-run";
};

}  // namespace engine
