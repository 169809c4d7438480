/*
 * Drives the runtime's advertising facade from a component's create, start and disable steps.
 */
#include "game/services/AdBannerManager.h"

#include "engine/core/Runtime.h"
#include "engine/services/Advertising.h"

namespace game {

void AdBannerManager::OnCreate() {
  auto& ads = engine::Advertising::Of(runtime());
  // The facade is reached through the runtime, so it may already be initialised.
  if (!ads.isInitialized()) ads.Initialize();
}

void AdBannerManager::OnStart() {
  engine::Advertising::Of(runtime()).ShowBanner(engine::BannerPosition::Top);
}

void AdBannerManager::OnDisable() {
  engine::Advertising::Of(runtime()).DestroyBanner();
}

}  // namespace game
