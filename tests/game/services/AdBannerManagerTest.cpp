/*
 * Checks when the advertising banner appears and goes, and where it is drawn among the game's UI.
 * BuildScene makes a canvas with a popup and, if wanted, the banner manager; the tests then step a
 * frame for the scene start and ask the advertising service for its state. The service is reached
 * through the runtime, so its state can be read even after the scene holding the manager has been
 * replaced. DrawnAt turns the UI layout into an order that can be compared.
 */
#include "game/services/AdBannerManager.h"

#include <string>
#include <vector>

#include "engine/services/AdOverlay.h"
#include "engine/services/Advertising.h"
#include "engine/ui/PopupOpener.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/GameTestHarness.h"

namespace game {
namespace {

class AdBannerManagerTest : public test::GameTest {
 protected:
  engine::Advertising& ads() { return engine::Advertising::Of(runtime); }
  /// A scene with a banner manager (unless left out) and a game canvas with a popup.
  void BuildScene(bool withBanner = true) {
    // The comma after the banner object belongs to the optional part, so the JSON stays valid
    // without it.
    Build(
        std::string("[") +
        (withBanner ? R"({"name": "Banner", "components": [{"type": "AdBannerManager"}]},)" : "") +
        R"(
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Opener", "components": [{"type": "PopupOpener", "popup": {"ref": "popup"}}]},
        {"id": "popup", "name": "Popup", "active": false, "components": [
          {"type": "RectTransform", "sizeDelta": [600, 400]}, {"type": "Image"}]}]}])");
  }
  /// Indexes of the laid-out objects in drawing order; -1 for one not drawn.
  int DrawnAt(const std::string& name) {
    auto& ui = runtime.GetSystem<engine::UiSystem>();
    // Laid out afresh on each call, so a popup or banner changed since the last frame is seen. A
    // higher index is drawn later, and so on top.
    ui.Layout();
    const auto& nodes = ui.layout().nodes();
    for (size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].kind == engine::UiNode::Kind::Element && nodes[i].object->name() == name)
        return static_cast<int>(i);
    return -1;
  }
};

TEST_F(AdBannerManagerTest, InitialisesAtCreationAndShowsTheBannerAtTheTopAtSceneStart) {
  BuildScene();
  // No frame has run yet: creation is enough to initialise the service, while the banner waits for
  // the scene start.
  EXPECT_TRUE(ads().isInitialized());
  EXPECT_FALSE(ads().isBannerShown());
  Step(1);
  EXPECT_TRUE(ads().isBannerShown());
  EXPECT_EQ(ads().bannerPosition(), engine::BannerPosition::Top);
}

TEST_F(AdBannerManagerTest, TheBannerGoesWhenTheComponentIsDisabled) {
  BuildScene();
  Step(1);
  Get<AdBannerManager>("Banner").SetEnabled(false);
  EXPECT_FALSE(ads().isBannerShown());
  // Enabled again it waits for the next scene start.
  Get<AdBannerManager>("Banner").SetEnabled(true);
  Step(1);
  EXPECT_FALSE(ads().isBannerShown());
}

TEST_F(AdBannerManagerTest, TheBannerGoesWhenItsObjectIsHiddenOrItsSceneUnloads) {
  BuildScene();
  Step(1);
  Obj("Banner").SetActive(false);
  EXPECT_FALSE(ads().isBannerShown());

  BuildScene();
  Step(1);
  // Makes sure that the new scene has its banner, so that its absence below comes from the
  // unloading.
  ASSERT_TRUE(ads().isBannerShown());
  BuildScene(false);
  Step(1);
  EXPECT_FALSE(ads().isBannerShown());
}

TEST_F(AdBannerManagerTest, InAWindowItIsDrawnOverTheGameAndUnderItsPopups) {
  engine::AdvertisingConfig config;
  config.overlay = true;
  config.fill = engine::AdFill::AlwaysReady;
  // Configured before the scene is built, because the manager initialises advertising as soon as
  // it is created.
  ads().Configure(config);
  BuildScene();
  Step(1);
  // Asserted first, because the -1 of a missing banner would let the popup comparison below pass.
  ASSERT_GE(DrawnAt("AdvertisementBanner"), 0);
  EXPECT_GT(DrawnAt("AdvertisementBanner"), DrawnAt("Hud"));

  Get<engine::PopupOpener>("Opener").OpenPopup();
  EXPECT_GT(DrawnAt("Popup"), DrawnAt("AdvertisementBanner"));
  // A full-screen advertisement covers everything, popups too.
  ads().ShowRewardedAd();
  EXPECT_GT(DrawnAt("AdvertisementScreen"), DrawnAt("Popup"));

  Get<AdBannerManager>("Banner").SetEnabled(false);
  EXPECT_EQ(DrawnAt("AdvertisementBanner"), -1);
}

}  // namespace
}  // namespace game
