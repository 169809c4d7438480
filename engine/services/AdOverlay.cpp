#include "engine/services/AdOverlay.h"

namespace engine {

AdOverlay::AdOverlay(Runtime& runtime, Advertising& ads) : runtime_(runtime), ads_(ads) {}

AdOverlay::~AdOverlay() = default;

void AdOverlay::ShowAd(AdKind) {}

void AdOverlay::Update(float, float) {}

void AdOverlay::HideAd() {}

void AdOverlay::ShowBanner(BannerPosition) {}

void AdOverlay::HideBanner() {}

}  // namespace engine
