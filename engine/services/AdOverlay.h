#pragma once
// What a window shows of the advertising facade: a full-screen advertisement with a
// countdown, a close control and (rewarded only) a skip control, and the banner.
//
// Built from interface objects made at run time and kept across scene loads, drawn above
// every other canvas. It only shows: its controls answer through Advertising, and it
// pauses nothing.
#include "engine/services/AdKind.h"
#include "engine/services/BannerPosition.h"

namespace engine {

class Advertising;
class Runtime;

class AdOverlay {
 public:
  AdOverlay(Runtime& runtime, Advertising& ads);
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
  Runtime& runtime_;
  Advertising& ads_;
};

}  // namespace engine
