#include "engine/services/AdOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/SceneData.h"
#include "engine/services/Advertising.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineContent.h"

namespace engine {
namespace {

constexpr float kFrame = 0.25f;

class AdOverlayTest : public ::testing::Test {
 protected:
  AdOverlayTest() : ads(Advertising::Of(runtime)) {
    AdvertisingConfig config;
    config.fill = AdFill::AlwaysReady;
    config.overlay = true;
    config.overlayCountdownSeconds = 2.0f;
    ads.Configure(config);
    ads.Initialize();
    ads.rewardedAdCompleted().Subscribe(
        [this](const std::string&, const std::string&) { heard.push_back("completed"); });
    ads.rewardedAdSkipped().Subscribe(
        [this](const std::string&, const std::string&) { heard.push_back("skipped"); });
    ads.interstitialAdCompleted().Subscribe(
        [this](const std::string&, const std::string&) { heard.push_back("closed"); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
  }
  Object* Find(const char* name) { return runtime.FindIncludingHidden(name); }
  bool Shown(const char* name) {
    Object* o = Find(name);
    return o && o->activeInHierarchy();
  }
  void Click(const char* name) {
    ASSERT_TRUE(Shown(name)) << name;
    Find(name)->GetComponent<Button>()->Click();
  }

  Runtime runtime{kestrel::test::EngineContentConfig()};
  Advertising& ads;
  std::vector<std::string> heard;
};

TEST_F(AdOverlayTest, NothingIsMadeUntilSomethingIsShown) {
  Frames(2);
  EXPECT_EQ(Find(AdOverlay::kRootName), nullptr);
}

TEST_F(AdOverlayTest, ARewardedAdvertisementCountsDownThenOffersClose) {
  ads.ShowRewardedAd();
  Object* root = Find(AdOverlay::kRootName);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, AdOverlay::kSortingOrder);
  EXPECT_TRUE(Shown("AdvertisementScreen"));
  EXPECT_TRUE(Shown("AdvertisementSkip"));
  EXPECT_FALSE(Shown("AdvertisementClose"));
  EXPECT_EQ(Find("AdvertisementCountdown")->GetComponent<Text>()->text, "2");
  Frames(5);  // 1.25 s
  EXPECT_EQ(Find("AdvertisementCountdown")->GetComponent<Text>()->text, "1");
  EXPECT_FALSE(Shown("AdvertisementClose"));
  Frames(3);  // 2 s
  EXPECT_FALSE(Shown("AdvertisementCountdown"));
  Click("AdvertisementClose");
  EXPECT_FALSE(ads.HasPending());
  EXPECT_FALSE(Shown("AdvertisementScreen"));
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"completed"}));
}

TEST_F(AdOverlayTest, SkipEndsARewardedAdvertisementWithoutReward) {
  ads.ShowRewardedAd();
  Frames(1);
  Click("AdvertisementSkip");
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"skipped"}));
}

TEST_F(AdOverlayTest, AnInterstitialHasNoSkipAndClosesAfterTheCountdown) {
  ads.ShowInterstitial();
  EXPECT_FALSE(Shown("AdvertisementSkip"));
  Frames(8);
  Click("AdvertisementClose");
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"closed"}));

  // The next one starts its countdown afresh.
  ads.ShowRewardedAd();
  EXPECT_FALSE(Shown("AdvertisementClose"));
  EXPECT_TRUE(Shown("AdvertisementCountdown"));
}

TEST_F(AdOverlayTest, AScriptAnswerHidesTheOverlayToo) {
  ads.ShowRewardedAd();
  std::string error;
  ASSERT_TRUE(ads.AnswerPending(true, error));
  EXPECT_FALSE(Shown("AdvertisementScreen"));
}

TEST_F(AdOverlayTest, TheBannerIsShownUntilDestroyed) {
  ads.ShowBanner(BannerPosition::Top);
  EXPECT_TRUE(Shown("AdvertisementBanner"));
  EXPECT_FALSE(Shown("AdvertisementScreen"));
  Frames(2);
  ads.DestroyBanner();
  EXPECT_FALSE(Shown("AdvertisementBanner"));
}

TEST_F(AdOverlayTest, TheBannerHasACanvasUnderPopupsAndUnderTheAdvertisementScreen) {
  ads.ShowBanner(BannerPosition::Top);
  Object* bannerRoot = Find(AdOverlay::kBannerRootName);
  ASSERT_NE(bannerRoot, nullptr);
  const Canvas* canvas = bannerRoot->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->underPopups);
  EXPECT_LT(canvas->sortingOrder, AdOverlay::kSortingOrder);
  EXPECT_GT(canvas->sortingOrder, 0);
  const auto* rect = Find("AdvertisementBanner")->GetComponent<RectTransform>();
  EXPECT_EQ(rect->anchorMin, glm::vec2(0.0f, 1.0f));  // the whole top edge
  EXPECT_EQ(rect->anchorMax, glm::vec2(1.0f, 1.0f));
  EXPECT_EQ(rect->pivot.y, 1.0f);
  ads.DestroyBanner();
  EXPECT_FALSE(bannerRoot->activeSelf()) << "a hidden banner lifts no popups";
}

TEST_F(AdOverlayTest, TheOverlaySurvivesSceneLoads) {
  ads.ShowBanner(BannerPosition::Top);
  Object* root = Find(AdOverlay::kRootName);
  ASSERT_NE(root, nullptr);
  runtime.LoadSceneData(std::make_shared<SceneData>());
  EXPECT_EQ(Find(AdOverlay::kRootName), root);
  EXPECT_TRUE(Shown("AdvertisementBanner"));
  EXPECT_EQ(Find(AdOverlay::kBannerRootName)->scene(), root->scene());
}

TEST_F(AdOverlayTest, TurningTheOverlayOffRemovesIt) {
  ads.ShowBanner(BannerPosition::Top);
  AdvertisingConfig config = ads.config();
  config.overlay = false;
  const ObjectRef root = Find(AdOverlay::kRootName);
  ads.Configure(config);
  Frames(1);
  EXPECT_TRUE(!root || root->destroyed());
  EXPECT_TRUE(ads.isBannerShown()) << "the banner lives in the facade, not in its picture";
}

}  // namespace
}  // namespace engine
