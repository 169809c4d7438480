#include "engine/services/Advertising.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Runtime.h"
#include "tests/support/EngineContent.h"

namespace engine {
namespace {

// Listens as game components do: subscribes when enabled, unsubscribes when disabled.
class AdListenerProbe : public Component {
  KESTREL_COMPONENT(AdListenerProbe)

 public:
  std::vector<std::string>* heard = nullptr;
  std::function<void()> onCompleted;

  void OnEnable() override {
    auto& ads = Advertising::Of(runtime());
    completedId_ =
        ads.rewardedAdCompleted().Subscribe([this](const std::string&, const std::string&) {
          heard->push_back(name() + " completed");
          if (onCompleted) onCompleted();
        });
  }
  void OnDisable() override {
    Advertising::Of(runtime()).rewardedAdCompleted().Unsubscribe(completedId_);
    completedId_ = 0;
  }

 private:
  int completedId_ = 0;
};

constexpr float kFrame = 0.25f;  // exact in binary: load times add up without rounding

class AdvertisingTest : public ::testing::Test {
 protected:
  AdvertisingTest() : ads(Advertising::Of(runtime)) {}

  void Configure(AdFill fill, float fillRate = 1.0f) {
    AdvertisingConfig config;
    config.fill = fill;
    config.loadSeconds = 1.0f;
    config.fillRate = fillRate;
    config.seed = 7;
    ads.Configure(config);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
  }
  // Subscribes recorders to the three events.
  void Record() {
    ads.rewardedAdCompleted().Subscribe([this](const std::string& n, const std::string& p) {
      heard.push_back("completed " + n + " " + p);
    });
    ads.rewardedAdSkipped().Subscribe([this](const std::string& n, const std::string& p) {
      heard.push_back("skipped " + n + " " + p);
    });
    ads.interstitialAdCompleted().Subscribe([this](const std::string& n, const std::string& p) {
      heard.push_back("closed " + n + " " + p);
    });
  }
  // Initialised, both kinds loaded.
  void Ready() {
    Configure(AdFill::Simulated);
    ads.Initialize();
    Frames(4);
    ASSERT_TRUE(ads.IsRewardedAdReady());
    ASSERT_TRUE(ads.IsInterstitialReady());
  }

  LogCapture log;
  Runtime runtime{kestrel::test::EngineContentConfig()};
  Advertising& ads;
  std::vector<std::string> heard;
};

TEST_F(AdvertisingTest, OneFacadePerRuntime) {
  EXPECT_EQ(&Advertising::Of(runtime), &ads);
  EXPECT_EQ(runtime.FindSystem<Advertising>(), &ads);
}

TEST_F(AdvertisingTest, NothingWorksBeforeInitialisation) {
  Configure(AdFill::AlwaysReady);
  EXPECT_FALSE(ads.isInitialized());
  EXPECT_FALSE(ads.IsRewardedAdReady());
  EXPECT_FALSE(ads.IsInterstitialReady());
  ads.ShowRewardedAd();
  ads.ShowBanner(BannerPosition::Top);
  EXPECT_FALSE(ads.HasPending());
  EXPECT_FALSE(ads.isBannerShown());
  ads.Initialize();
  EXPECT_TRUE(ads.isInitialized());
  EXPECT_TRUE(ads.IsRewardedAdReady());
}

TEST_F(AdvertisingTest, AdvertisementsAreReadyAfterTheSimulatedLoad) {
  Configure(AdFill::Simulated);
  ads.Initialize();
  Frames(3);  // 0.75 s
  EXPECT_FALSE(ads.IsRewardedAdReady());
  EXPECT_FALSE(ads.IsInterstitialReady());
  Frames(1);  // 1 s
  EXPECT_TRUE(ads.IsRewardedAdReady());
  EXPECT_TRUE(ads.IsInterstitialReady());
}

TEST_F(AdvertisingTest, LoadsRunOnRealTimeWhileTheGameIsHeld) {
  Configure(AdFill::Simulated);
  ads.Initialize();
  runtime.SetTimeScale(0.0f);
  Frames(4);
  EXPECT_TRUE(ads.IsRewardedAdReady());
}

TEST_F(AdvertisingTest, AnAnsweredAdvertisementLoadsAgainBeforeTheNextIsReady) {
  Ready();
  ads.ShowRewardedAd();
  EXPECT_FALSE(ads.IsRewardedAdReady());
  EXPECT_FALSE(ads.IsInterstitialReady()) << "nothing is ready while one is on screen";
  Frames(8);
  EXPECT_TRUE(ads.HasPending()) << "a shown advertisement holds until answered";
  std::string error;
  ASSERT_TRUE(ads.AnswerPending(true, error));
  Frames(3);
  EXPECT_FALSE(ads.IsRewardedAdReady());
  EXPECT_TRUE(ads.IsInterstitialReady());
  Frames(1);
  EXPECT_TRUE(ads.IsRewardedAdReady());
}

TEST_F(AdvertisingTest, NeverReadyShowsNothing) {
  Configure(AdFill::NeverReady);
  ads.Initialize();
  Frames(40);
  EXPECT_FALSE(ads.IsRewardedAdReady());
  EXPECT_FALSE(ads.IsInterstitialReady());
  ads.ShowRewardedAd();
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.HasPending());
  EXPECT_TRUE(log.Contains("not shown"));
}

TEST_F(AdvertisingTest, FillRateDecidesWhetherALoadBringsAnAdvertisement) {
  Configure(AdFill::Simulated, 0.0f);
  ads.Initialize();
  Frames(80);  // twenty loads
  EXPECT_FALSE(ads.IsRewardedAdReady());

  // A middling rate fills some loads, the same ones for the same seed.
  auto framesUntilReady = [&](uint32_t seed) {
    Runtime other{kestrel::test::EngineContentConfig()};
    Advertising& a = Advertising::Of(other);
    AdvertisingConfig config;
    config.fillRate = 0.3f;
    config.seed = seed;
    a.Configure(config);
    a.Initialize();
    int frames = 0;
    while (!a.IsRewardedAdReady() && frames < 4000) {
      other.Frame(kFrame);
      ++frames;
    }
    return frames;
  };
  const int first = framesUntilReady(11);
  EXPECT_LT(first, 4000);
  EXPECT_EQ(first % 4, 0) << "an advertisement arrives only at the end of a load";
  EXPECT_EQ(framesUntilReady(11), first);
  bool someLoadCameBackEmpty = false;
  for (uint32_t seed = 1; seed <= 10; ++seed) someLoadCameBackEmpty |= framesUntilReady(seed) > 4;
  EXPECT_TRUE(someLoadCameBackEmpty);
}

TEST_F(AdvertisingTest, EventsArriveAtTheNextFrameNotInsideShowOrAnswer) {
  Ready();
  Record();
  ads.ShowRewardedAd();
  Frames(2);
  EXPECT_TRUE(heard.empty());
  std::string error;
  ASSERT_TRUE(ads.AnswerPending(true, error));
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(ads.HasPending());
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"completed Simulated rewardedVideo"}));
  Frames(3);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AdvertisingTest, EachAnswerRaisesExactlyItsEvent) {
  struct Case {
    AdKind kind;
    bool completed;
    const char* event;
  };
  const Case cases[] = {
      {AdKind::Rewarded, true, "completed Simulated rewardedVideo"},
      {AdKind::Rewarded, false, "skipped Simulated rewardedVideo"},
      {AdKind::Interstitial, true, "closed Simulated interstitial"},
      {AdKind::Interstitial, false, "closed Simulated interstitial"},
  };
  Configure(AdFill::AlwaysReady);
  ads.Initialize();
  Record();
  for (const Case& c : cases) {
    heard.clear();
    if (c.kind == AdKind::Rewarded)
      ads.ShowRewardedAd();
    else
      ads.ShowInterstitial();
    ASSERT_EQ(ads.pendingKind(), c.kind);
    std::string error;
    ASSERT_TRUE(ads.AnswerPending(c.completed, error));
    Frames(1);
    EXPECT_EQ(heard, (std::vector<std::string>{c.event})) << c.event;
  }
}

TEST_F(AdvertisingTest, AnsweringWithNothingOnScreenFails) {
  Ready();
  std::string error;
  EXPECT_FALSE(ads.AnswerPending(true, error));
  EXPECT_FALSE(error.empty());
  ads.ShowInterstitial();
  ASSERT_TRUE(ads.AnswerPending(true, error));
  EXPECT_FALSE(ads.AnswerPending(true, error)) << "one answer per advertisement";
}

TEST_F(AdvertisingTest, ASecondShowWhileOneIsOnScreenIsRefused) {
  Configure(AdFill::AlwaysReady);
  ads.Initialize();
  Record();
  ads.ShowRewardedAd();
  ads.ShowInterstitial();
  EXPECT_EQ(ads.pendingKind(), AdKind::Rewarded);
  std::string error;
  ASSERT_TRUE(ads.AnswerPending(false, error));
  ads.ShowInterstitial();  // answered but not yet delivered: still refused
  EXPECT_FALSE(ads.HasPending());
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"skipped Simulated rewardedVideo"}));
}

TEST_F(AdvertisingTest, TheBannerStaysUntilDestroyed) {
  Ready();
  EXPECT_FALSE(ads.isBannerShown());
  ads.ShowBanner(BannerPosition::Top);
  Frames(10);
  EXPECT_TRUE(ads.isBannerShown());
  EXPECT_EQ(ads.bannerPosition(), BannerPosition::Top);
  ads.ShowBanner(BannerPosition::BottomLeft);
  EXPECT_EQ(ads.bannerPosition(), BannerPosition::BottomLeft);
  ads.DestroyBanner();
  EXPECT_FALSE(ads.isBannerShown());
  ads.DestroyBanner();
  EXPECT_FALSE(ads.isBannerShown());
}

TEST_F(AdvertisingTest, ActiveComponentsHearTheEventInSubscriptionOrder) {
  Ready();
  Object& first = runtime.CreateObject("First");
  first.AddComponent<AdListenerProbe>()->heard = &heard;
  Object& second = runtime.CreateObject("Second");
  second.AddComponent<AdListenerProbe>()->heard = &heard;
  Object& hidden = runtime.CreateObject("Hidden");
  hidden.AddComponent<AdListenerProbe>()->heard = &heard;
  hidden.SetActive(false);

  ads.ShowRewardedAd();
  std::string error;
  ads.AnswerPending(true, error);
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"First completed", "Second completed"}));
}

TEST_F(AdvertisingTest, AComponentDisabledDuringADeliveryIsNotCalled) {
  Ready();
  Object& first = runtime.CreateObject("First");
  auto* probe = first.AddComponent<AdListenerProbe>();
  probe->heard = &heard;
  Object& second = runtime.CreateObject("Second");
  second.AddComponent<AdListenerProbe>()->heard = &heard;
  probe->onCompleted = [&] { second.SetActive(false); };

  ads.ShowRewardedAd();
  std::string error;
  ads.AnswerPending(true, error);
  Frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"First completed"}));
  EXPECT_EQ(ads.rewardedAdCompleted().handlerCount(), 1u);
}

}  // namespace
}  // namespace engine
