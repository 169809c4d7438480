#pragma once
// What a window shows of the advertising facade: a full-screen advertisement with a
// countdown, then a close control, a skip control on rewarded ones, and the banner.
//
// Built lazily from interface objects made at run time and kept across scene loads. The
// full-screen advertisement is on a canvas above every other; the banner is on a canvas of
// its own over the game's canvases but under their open popups. Its controls answer
// through Advertising::AnswerPending; it pauses nothing. Object names (the script's
// `click` finds the controls by them): "AdvertisementScreen", "AdvertisementClose",
// "AdvertisementSkip", "AdvertisementBanner".
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/AdKind.h"
#include "engine/services/BannerPosition.h"

namespace engine {

class Advertising;
class Button;
class Object;
class Runtime;
class Text;

class AdOverlay {
 public:
  /// Above any canvas a scene would use.
  static constexpr int kSortingOrder = 32000;
  static constexpr const char* kRootName = "AdvertisingOverlay";
  /// Above the canvases a scene would use, below the full-screen advertisement.
  static constexpr int kBannerSortingOrder = 31000;
  static constexpr const char* kBannerRootName = "AdvertisingBanner";

  AdOverlay(Runtime& runtime, Advertising& ads);
  /// Removes the overlay's objects (at the end of the frame).
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  void ShowAd(AdKind kind);
  /// Once a frame while an advertisement is on screen: countdown, then the close control.
  void Update(float secondsShown, float countdownSeconds);
  void HideAd();

  void ShowBanner(BannerPosition position);
  void HideBanner();

 private:
  bool Build();
  Object& MakePanel(const std::string& name, Object* parent);
  Text& MakeLabel(const std::string& name, Object& parent, const std::string& text, float fontSize);
  Button& MakeButton(const std::string& name, Object& parent, const std::string& label);
  void Answer(bool completed);

  Runtime& runtime_;
  Advertising& ads_;
  AdKind kind_ = AdKind::Interstitial;
  ObjectRef root_;
  ObjectRef bannerRoot_;
  ObjectRef adPanel_;
  ObjectRef banner_;
  ObjectRef countdown_;
  ObjectRef kindLabel_;
  ObjectRef close_;
  ObjectRef skip_;
  int closeListener_ = 0;
  int skipListener_ = 0;
};

}  // namespace engine
