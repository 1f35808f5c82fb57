// The provider over a scripted network: its start-up, the interstitial loading states and
// their retries, and what each network event becomes.
#include "ads/AdsIronSource.h"
#include "tests/unit/ads/AdsFixture.h"

namespace {

using Orbrook::Utils::AdsBannerPosition;
using Orbrook::Utils::AdsBannerSize;
using Orbrook::Utils::AdsIronSource;
using platform::ads::AdUnit;

// The helper from the base fixture is never initialized in these tests; it only lends its scene
// object to run the start-up routine. The provider under test sits directly on the scripted
// network, so a test plays the network by calling listener methods on `sdk` and reads the counters
// to see which provider events came out.
class AdsIronSourceTest : public AdsFixture {
 protected:
  // The provider receives the address of `switches`, so a test can still change them after
  // construction, as long as it does so before the start. Listening begins here because the
  // start-up raises OnInitialized before any frame has run.
  AdsIronSourceTest() : provider(sdk, &switches, &reports) {
    provider.OnInitialized.Add([this] { ++initialized; });
    provider.OnInterstitialRequestFailed.Add([this] { ++requestFailed; });
    provider.OnInterstitialRequestSuccess.Add([this] { ++requestSucceeded; });
    provider.OnInterstitialShowFailed.Add([this] { ++showFailed; });
    provider.OnRewardedVideoAdShowFailed.Add([this] { ++videoShowFailed; });
    provider.OnBannerAdLoadFailed.Add([this] { ++bannerFailed; });
  }
  // Runs the provider's start-up on the helper's object for `seconds`.
  void StartFor(double seconds, UserPropertiesTracker* tracker = nullptr) {
    // StartRoutine runs the routine up to its first wait at once, so `seconds` covers only the
    // delayed steps: 0 is enough for the units and the advertiser id, 1.05 also passes the preload
    // due after 1 s.
    helper->StartRoutine(provider.Initialize("app-key", tracker));
    app.RunSeconds(seconds);
  }

  AdsIronSource provider;
  int initialized = 0;
  int requestFailed = 0;
  int requestSucceeded = 0;
  int showFailed = 0;
  int videoShowFailed = 0;
  int bannerFailed = 0;
};

// The timed steps are checked just past their due times: 1.05 s lies after the preload at 1 s, and
// one more second gives 2.05 s, after the late video start at 2 s.
TEST_F(AdsIronSourceTest, StartsItsUnitsPreloadsAnInterstitialAndStartsVideosTwoSecondsLateWhenAsked) {
  switches.banner = true;
  switches.lateVideo = true;
  helper->StartRoutine(provider.Initialize("app-key", nullptr));
  EXPECT_EQ(initialized, 1);
  EXPECT_TRUE(provider.initialized);
  // True although the first load is only asked for a second later, so this does not prove that an
  // ad has arrived. After a failed start it is false.
  EXPECT_TRUE(provider.IsInterstitialReady());
  EXPECT_TRUE(sdk.Started(AdUnit::Interstitial));
  EXPECT_TRUE(sdk.Started(AdUnit::Banner));
  EXPECT_FALSE(sdk.Started(AdUnit::RewardedVideo));
  EXPECT_EQ(sdk.userId, "advertiser-1");
  EXPECT_EQ(LogCount("Ads init notthing"), 1);
  EXPECT_EQ(LogCount("app-key"), 0) << "the key is never logged";
  app.RunSeconds(1.05);
  EXPECT_EQ(sdk.loads, 1);
  EXPECT_TRUE(provider.requestingInterstitial);
  // Together with `requestingInterstitial` this marks a load made in advance: its ad will not be
  // shown on arrival.
  EXPECT_FALSE(provider.showingInterstitial);
  EXPECT_FALSE(sdk.Started(AdUnit::RewardedVideo));
  app.RunSeconds(1);
  EXPECT_TRUE(sdk.Started(AdUnit::RewardedVideo));
}

TEST_F(AdsIronSourceTest, WithoutBannersOrLateVideosTheVideoUnitStartsAtOnceAndBannersStillLoad) {
  helper->StartRoutine(provider.Initialize("app-key", nullptr));
  EXPECT_TRUE(sdk.Started(AdUnit::RewardedVideo));
  EXPECT_FALSE(sdk.Started(AdUnit::Banner));
  EXPECT_EQ(LogCount("Ads init notthing"), 0);
  // The banner unit was not started above, yet the request still reaches the network and raises no
  // failure.
  provider.ShowbannerAds(AdsBannerSize(350, 100), AdsBannerPosition::BOTTOM);
  EXPECT_EQ(sdk.bannerLoads, 1);
  EXPECT_EQ(bannerFailed, 0);
}

// OnInitialized marks the end of the start-up, not its success, so a listener has to ask the
// provider whether ads can be used.
TEST_F(AdsIronSourceTest, AFailedStartLeavesItUnusableButStillReportsTheEnd) {
  sdk.initOk = false;
  StartFor(1.05);
  EXPECT_EQ(initialized, 1);
  EXPECT_FALSE(provider.IsInterstitialReady());
  EXPECT_FALSE(provider.IsRewardVideoReady());
}

TEST_F(AdsIronSourceTest, PassesTheAdvertiserIdToTheTrackerItWasGiven) {
  alignas(8) unsigned char storage[8] = {};  // the tracker is only handed on, never read here
  StartFor(0, reinterpret_cast<UserPropertiesTracker*>(storage));
  EXPECT_EQ(reports.uid, "advertiser-1");
}

// Load 1 is the preload. A show asked for meanwhile neither starts a second load nor turns the
// running one into a load to show, so its arrival leaves the shows at 0. Load 2 is started by a
// show call and is therefore shown as soon as it arrives.
TEST_F(AdsIronSourceTest, AShowDuringALoadWaitsAndTheLoadShowsOnlyWhenStartedToShow) {
  StartFor(1.05);  // the preload runs, not to show
  provider.ShowInterstitial();
  EXPECT_EQ(sdk.loads, 1) << "a load is under way";
  sdk.interstitialReady = true;
  sdk.Interstitial().InterstitialReady();
  EXPECT_EQ(sdk.interstitialShows, 0);
  EXPECT_EQ(requestSucceeded, 1);

  // Takes the loaded ad away again; with one ready, the next call would try to show it instead of
  // loading.
  sdk.interstitialReady = false;
  provider.ShowInterstitial();
  EXPECT_EQ(sdk.loads, 2);
  EXPECT_TRUE(provider.showingInterstitial);
  sdk.interstitialReady = true;
  sdk.Interstitial().InterstitialReady();
  EXPECT_EQ(sdk.interstitialShows, 1);
  EXPECT_FALSE(provider.requestingInterstitial);
  EXPECT_FALSE(provider.showingInterstitial);
}

TEST_F(AdsIronSourceTest, ThreeFailedLoadsEndTheSeriesEachRaisingARequestFailure) {
  StartFor(1.05);
  // Each failure is answered within the call, with no frame or delay between retries. Failures one
  // and two start loads 2 and 3; the third starts none and clears both state flags.
  for (int i = 0; i < 3; ++i) sdk.Interstitial().InterstitialLoadFailed({.code = 509, .description = "no fill"});
  EXPECT_EQ(sdk.loads, 3) << "the first load and two retries";
  EXPECT_EQ(requestFailed, 3);
  EXPECT_FALSE(provider.requestingInterstitial);
  EXPECT_FALSE(provider.showingInterstitial);
  EXPECT_EQ(LogCount("Ads - IronSource interstitial not loaded, code: 509, description : no fill"), 3);
}

// Listeners of OnInterstitialShowFailed hear nothing of a failed show: it arrives as a request
// failure. The reload that follows is load 2, marked as not to be shown.
TEST_F(AdsIronSourceTest, AShowFailureRaisesARequestFailureAndReloadsSilently) {
  StartFor(1.05);
  sdk.Interstitial().InterstitialShowFailed({.code = 525, .description = "broken"});
  EXPECT_EQ(requestFailed, 1);
  EXPECT_EQ(showFailed, 0);
  EXPECT_EQ(sdk.loads, 2);
  EXPECT_TRUE(provider.requestingInterstitial);
  EXPECT_FALSE(provider.showingInterstitial);
  // A close reloads in advance too.
  sdk.Interstitial().InterstitialReady();
  sdk.Interstitial().InterstitialClosed();
  EXPECT_EQ(sdk.loads, 3);
}

TEST_F(AdsIronSourceTest, ShowsThatTheNetworkRefusesBecomeFailureEvents) {
  StartFor(1.05);
  provider.ShowRewardVideo();
  EXPECT_EQ(videoShowFailed, 1) << "no video available";
  EXPECT_EQ(sdk.videoShows, 0);
  sdk.videoAvailable = true;
  // Stays false for the interstitial below as well, which is loaded but then refused.
  sdk.showOk = false;
  provider.ShowRewardVideo();
  EXPECT_EQ(videoShowFailed, 2);
  sdk.interstitialReady = true;
  sdk.Interstitial().InterstitialReady();
  provider.ShowInterstitial();
  // A refused show raises the same event as a failed load.
  EXPECT_EQ(requestFailed, 1);
  sdk.bannerOk = false;
  provider.ShowBannerAdsPlacement(AdsBannerSize(350, 100), AdsBannerPosition::TOP, "Show banner test");
  EXPECT_EQ(bannerFailed, 1);
}

TEST_F(AdsIronSourceTest, EveryNetworkEventBecomesItsProviderEvent) {
  switches.banner = true;
  StartFor(0);
  std::vector<std::string> raised;
  const std::pair<Orbrook::Utils::AdCallback*, std::string> events[] = {
      {&provider.OnInterstitialShowSuccess, "shown"},       {&provider.OnInterstitialClicked, "clicked"},
      {&provider.OnInterstitialClosed, "closed"},           {&provider.OnInterstitialRewareded, "rewarded"},
      {&provider.OnRewardVideoOpened, "video opened"},      {&provider.OnRewardVideoClosed, "video closed"},
      {&provider.OnRewardedVideoAvailabilityChanged, "available"}, {&provider.OnRewardedVideoAdStarted, "started"},
      {&provider.OnRewardedVideoAdEnded, "ended"},          {&provider.OnRewardedVideoAdRewarded, "video rewarded"},
      {&provider.OnRewardedVideoAdShowFailed, "video failed"}, {&provider.OnRewardedVideoAdClicked, "video clicked"},
      {&provider.OnBannerAdLoaded, "banner loaded"},        {&provider.OnBannerAdClicked, "banner clicked"},
      {&provider.OnBannerAdLeftApplication, "banner left"}, {&provider.OnBannerAdScreenDismissed, "dismissed"},
      {&provider.OnBannerAdScreenPresented, "presented"},   {&provider.OnBannerAdLoadFailed, "banner failed"}};
  // Every callback appends to the one list, so `raised` keeps the order across different events as
  // well as their number.
  for (const auto& [event, name] : events) event->Add([&raised, name = name] { raised.push_back(name); });

  // Raises no provider event; "shown" comes from the InterstitialShowSucceeded that follows.
  sdk.Interstitial().InterstitialOpened();
  sdk.Interstitial().InterstitialShowSucceeded();
  sdk.Interstitial().InterstitialClicked();
  sdk.Interstitial().InterstitialRewarded();
  sdk.Interstitial().InterstitialClosed();
  sdk.Video().RewardedVideoAvailabilityChanged(true);
  sdk.Video().RewardedVideoOpened();
  sdk.Video().RewardedVideoStarted();
  sdk.Video().RewardedVideoClicked({});
  sdk.Video().RewardedVideoEnded();
  sdk.Video().RewardedVideoRewarded({.name = "p", .rewardName = "Reward", .rewardAmount = 1});
  sdk.Video().RewardedVideoClosed();
  sdk.Video().RewardedVideoShowFailed({});
  sdk.Banner().BannerLoaded();
  sdk.Banner().BannerClicked();
  sdk.Banner().BannerLeftApplication();
  sdk.Banner().BannerScreenDismissed();
  sdk.Banner().BannerScreenPresented();
  sdk.Banner().BannerLoadFailed({});  // not listened to
  // Nineteen network calls give seventeen names, since the opened interstitial and the failed
  // banner load add none. "banner failed" is subscribed above to prove its absence; that event
  // comes from a refused banner request instead.
  EXPECT_EQ(raised, (std::vector<std::string>{"shown", "clicked", "rewarded", "closed", "available", "video opened",
                                              "started", "video clicked", "ended", "video rewarded", "video closed",
                                              "video failed", "banner loaded", "banner clicked", "banner left",
                                              "dismissed", "presented"}));
  // The logged name is the reward's name, not the placement's "p".
  EXPECT_EQ(LogCount("Ads - IronSource rewarded video rewarded: amount = 1 name = Reward"), 1);
}

}  // namespace
