// The ad helper over a scripted network: requests, their time-outs, retries and fallbacks,
// and the reports every step leaves, as the analytics output shows them.
#include "ads/AdsManager.h"
#include "tests/unit/ads/AdsFixture.h"

namespace {

using Lines = std::vector<std::string>;
using platform::ads::AdUnit;

// Runs the helper against a scripted SDK: a test sets what the network offers, fires its callbacks
// by hand and moves simulated time on with `app`. The AdsManager context is static, so it is reset
// on both sides of a test to keep one test's song or source out of the next one's reports.
class AdHelperTest : public AdsFixture {
 protected:
  AdHelperTest() { AdsManager::ResetContext(); }
  ~AdHelperTest() override { AdsManager::ResetContext(); }

  // A rewarded video that opens, plays to its end and is closed.
  void WatchVideo() {
    // The order matters: the reward arrives before the close. A close without a reward counts as a
    // failure, as a later test shows.
    sdk.Video().RewardedVideoOpened();
    sdk.Video().RewardedVideoStarted();
    sdk.Video().RewardedVideoEnded();
    sdk.Video().RewardedVideoRewarded({});
    sdk.Video().RewardedVideoClosed();
  }
};

TEST_F(AdHelperTest, StartsItsProviderOnceAndListsItForBothKinds) {
  Start();
  // Initializing again after Start must not add a second provider or a second preload, so the
  // counts below stay at one.
  helper->Initialize("app-key", nullptr);
  EXPECT_EQ(helper->adsProvidersMap.size(), 1u);
  ASSERT_EQ(helper->interstitialProviders.size(), 1u);
  EXPECT_EQ(helper->RewardVideoProviderCount(), 1);
  EXPECT_EQ(helper->interstitialProviders[0]->Name(), "IronSource");
  EXPECT_TRUE(helper->IsAdsProviderInitialized("IronSource"));
  EXPECT_FALSE(helper->IsAdsProviderInitialized("Other"));
  EXPECT_EQ(sdk.loads, 1) << "one interstitial preloaded";
}

TEST_F(AdHelperTest, AVideoWatchedToItsEndGrantsTheRewardAndReportsEveryStep) {
  Start();
  sdk.videoAvailable = true;
  // These three statics supply the song, source and type in the "+" lines expected below.
  AdsManager::indexSong = 7;
  AdsManager::item_Source = Item_Source::continue_game;
  AdsManager::type = "Continue";
  Calls calls;
  helper->ShowRewardVideo(RewardType::Continue, calls.Ok(), calls.Fail());
  EXPECT_EQ(sdk.videoShows, 1);
  WatchVideo();
  EXPECT_EQ(calls.succeeded, 1);
  EXPECT_EQ(calls.failed, 0);
  // The order is part of the check. videoads_show appears twice for this one video, each time with
  // its "#" and "+" lines, so removing the repeat would fail here.
  EXPECT_EQ(reports.lines, (Lines{"videoads_enter",
                                  "+videoads_enter song=7 source=continue_game type=Continue",
                                  "videoads_click reward=Continue",
                                  "#RewardVideoClick",
                                  "+videoads_click song=7 source=continue_game type=Continue",
                                  "videoads_show reward=Continue ClickType=RewardAds",
                                  "#RewardVideoShow",
                                  "+videoads_show song=7 source=continue_game type=Continue",
                                  "videoads_show reward=Continue ClickType=RewardAds",
                                  "#RewardVideoShow",
                                  "+videoads_show song=7 source=continue_game type=Continue",
                                  "videoads_end",
                                  "+videoads_end song=7 source=continue_game type=Continue",
                                  "videoads_finish reward=Continue ClickType=RewardAds",
                                  "#RewardVideoFinish",
                                  "+videoads_finish song=7 source=continue_game type=Continue"}));
  // No time-out fires for a video that opened.
  app.RunSeconds(4);
  EXPECT_EQ(reports.CountOf("fullads_request_fail Error=Time out"), 0);
}

TEST_F(AdHelperTest, RewardTextsFollowTheRewardType) {
  // The two unlock types give an empty text, just like the out-of-range value 9, so their reports
  // carry no reward name.
  const std::pair<RewardType, std::string> cases[] = {
      {RewardType::Ruby, "Ruby"},         {RewardType::Energy, "Energy"},
      {RewardType::Continue, "Continue"}, {RewardType::MultiplyRewards, "MultiplyRewards"},
      {RewardType::UnlockSong, ""},       {RewardType::UnlockBall, ""},
      {RewardType::Custom, "Custom"},     {static_cast<RewardType>(9), ""}};
  for (const auto& [type, text] : cases) EXPECT_EQ(AdHelper::ConvertTypeReward(type), text);
  EXPECT_EQ(AdHelper::ConvertTypeClick(ClickShowAdsType::IntertitialAds), "Intertitial");
  EXPECT_EQ(AdHelper::ConvertTypeClick(ClickShowAdsType::RewardVideoAds), "RewardAds");
  EXPECT_EQ(AdHelper::ConvertTypeClick(ClickShowAdsType::NoRewardCallIntertitial), "NoRewardCallIntertitial");
  EXPECT_EQ(AdHelper::ConvertTypeClick(static_cast<ClickShowAdsType>(-1)), "");

  Start();
  sdk.videoAvailable = true;
  Calls calls;
  helper->ShowRewardVideo(RewardType::UnlockSong, calls.Ok(), calls.Fail());
  // The empty text leaves nothing after "reward=", but the click is still reported.
  EXPECT_EQ(reports.CountOf("videoads_click reward="), 1);
}

TEST_F(AdHelperTest, ASecondRewardedRequestWhileOneRunsIsReportedAndOtherwiseIgnored) {
  Start();
  sdk.videoAvailable = true;
  Calls first;
  Calls second;
  helper->ShowRewardVideo(RewardType::Continue, first.Ok(), first.Fail());
  helper->ShowRewardVideo(RewardType::MultiplyRewards, second.Ok(), second.Fail());
  // Both requests report their entry, yet the network is asked for one video, so the second stops
  // between those two steps.
  EXPECT_EQ(reports.CountOf("videoads_enter"), 2);
  EXPECT_EQ(sdk.videoShows, 1);
  WatchVideo();
  EXPECT_EQ(first.succeeded, 1);
  // Neither callback of the ignored request runs, so a caller can't count on hearing back from it.
  EXPECT_EQ(second.succeeded + second.failed, 0);
}

TEST_F(AdHelperTest, AVideoThatDoesNotOpenWithinThreeSecondsBecomesAnInterstitialThatGrantsTheReward) {
  Start();
  sdk.videoAvailable = true;  // shown, but the network never opens it
  Calls calls;
  helper->ShowRewardVideo(RewardType::Continue, calls.Ok(), calls.Fail());
  // The checks sit on both sides of the three-second limit: nothing at 2.9 s, the time-out by 3.1
  // s.
  app.RunSeconds(2.9);
  EXPECT_EQ(reports.CountOf("fullads_request_fail Error=Time out"), 0);
  // Cleared so that the list below holds just what the time-out itself sets off.
  reports.Clear();
  app.RunSeconds(0.2);
  EXPECT_EQ(reports.Events(), (Lines{"fullads_request_fail Error=Time out", "videoads_fail_load", "fullads_enter",
                                     "fullads_click", "fullads_request", "fullads_user_all_show"}));
  EXPECT_EQ(sdk.interstitialShows, 1);
  EXPECT_FALSE(helper->LoadingRewardVideo()) << "a new video request is accepted again";
  sdk.Interstitial().InterstitialShowSucceeded();
  EXPECT_EQ(reports.CountOf("fullads_show ClickType=NoRewardCallIntertitial"), 1);
  // Showing the replacement ad is not enough; the reward is granted when it closes.
  EXPECT_EQ(calls.succeeded, 0);
  sdk.Interstitial().InterstitialClosed();
  EXPECT_EQ(calls.succeeded, 1);
  EXPECT_EQ(calls.failed, 0);
  EXPECT_EQ(reports.CountOf("fullads_finish ClickType=NoRewardCallIntertitial"), 1);
}

TEST_F(AdHelperTest, AVideoClosedBeforeItsRewardEndsTheRequestWithItsFailureAndNoReward) {
  Start();
  sdk.videoAvailable = true;
  Calls calls;
  helper->ShowRewardVideo(RewardType::UnlockBall, calls.Ok(), calls.Fail());
  sdk.Video().RewardedVideoOpened();
  // The close comes with no RewardedVideoRewarded before it, and that is what makes it a failure
  // caused by the player.
  sdk.Video().RewardedVideoClosed();
  EXPECT_EQ(calls.succeeded, 0);
  EXPECT_EQ(calls.failed, 1);
  EXPECT_TRUE(helper->LastFailureClosedByPlayer());
  EXPECT_EQ(reports.CountOf("videoads_finish reward= ClickType=RewardAds"), 0);
  // A late reward after the close grants nothing, and the next request is accepted.
  sdk.Video().RewardedVideoRewarded({});
  // The failure has already ended the request, so a late reward finds no callback to run.
  EXPECT_EQ(calls.succeeded, 0);
  Calls next;
  helper->ShowRewardVideo(RewardType::UnlockBall, next.Ok(), next.Fail());
  EXPECT_EQ(sdk.videoShows, 2);
  // The closed-by-player flag belongs to the previous failure and is cleared by the new request.
  EXPECT_FALSE(helper->LastFailureClosedByPlayer());
}

TEST_F(AdHelperTest, AVideoTheNetworkCannotShowFallsBackToAnInterstitial) {
  Start();
  sdk.videoAvailable = false;
  Calls calls;
  helper->ShowRewardVideo(RewardType::MultiplyRewards, calls.Ok(), calls.Fail());
  // The fallback happens within the call, with no simulated time passing, so there is no "Time
  // out" line as there is for a video that never opens.
  EXPECT_EQ(reports.Events(), (Lines{"videoads_enter", "videoads_click reward=MultiplyRewards", "videoads_fail_load",
                                     "fullads_enter", "fullads_click", "fullads_request", "fullads_user_all_show"}));
  sdk.Interstitial().InterstitialShowSucceeded();
  sdk.Interstitial().InterstitialClosed();
  EXPECT_EQ(calls.succeeded, 1);
  // Runs past the three-second limit to show that switching to the interstitial also ended the
  // video's timer.
  app.RunSeconds(4);
  EXPECT_EQ(calls.succeeded + calls.failed, 1) << "no time-out of the replaced video";
}

TEST_F(AdHelperTest, AnInterstitialThatNeverOpensIsAskedFiveTimesAndFailsOnceAfterTwelveSeconds) {
  Start();
  Calls calls;
  helper->ShowInterstitial(calls.Ok(), calls.Fail(), ClickShowAdsType::NoRewardCallIntertitial);
  EXPECT_EQ(sdk.interstitialShows, 1);
  app.RunSeconds(11.9);
  // The counts fit one attempt every three seconds: shows at 0, 3, 6 and 9 s make four by 11.9 s,
  // and the one at 12 s makes five.
  EXPECT_EQ(sdk.interstitialShows, 4);
  EXPECT_EQ(calls.failed, 0);
  app.RunSeconds(0.2);
  EXPECT_EQ(sdk.interstitialShows, 5);
  EXPECT_EQ(calls.failed, 1);
  EXPECT_EQ(reports.CountOf("fullads_fail_load"), 1);
  // Ten more seconds show that the retries have stopped and the failure is not repeated.
  app.RunSeconds(10);
  EXPECT_EQ(calls.failed, 1);
  EXPECT_EQ(calls.succeeded, 0);
}

TEST_F(AdHelperTest, AnInterstitialWhoseLoadsFailEndsOnceWithTheFailureAtTheFirstFailure) {
  Start(/*preloadReady=*/false);
  // Three failed loads use up the preload's series, so the request below starts with a series of
  // its own.
  sdk.Interstitial().InterstitialLoadFailed({});  // the preload's series ends
  sdk.Interstitial().InterstitialLoadFailed({});
  sdk.Interstitial().InterstitialLoadFailed({});
  sdk.interstitialReady = false;
  reports.Clear();
  Calls calls;
  helper->ShowInterstitial(calls.Ok(), calls.Fail(), ClickShowAdsType::NoRewardCallIntertitial);
  // The preload loaded once and again after each of its first two failures, which makes three; the
  // new request adds the fourth.
  EXPECT_EQ(sdk.loads, 4) << "the preload's three, then the request's own";
  for (int i = 0; i < 3; ++i) sdk.Interstitial().InterstitialLoadFailed({.code = 509, .description = "no fill"});
  EXPECT_EQ(calls.failed, 1);
  EXPECT_EQ(LogCount("Ads - Opening interstitial completely failed"), 1);
  EXPECT_EQ(reports.CountOf("fullads_fail_load"), 1);
  // Thirteen seconds go beyond the twelve-second budget seen in the previous test, so a timer left
  // running would report a second failure here.
  app.RunSeconds(13);
  EXPECT_EQ(calls.failed, 1) << "the time-out budget adds no second failure";
  EXPECT_EQ(reports.CountOf("fullads_fail_load"), 1);
}

TEST_F(AdHelperTest, AShownInterstitialReportsItsReasonAndCompletesOnClose) {
  Start();
  AdsManager::indexSong = 12;
  AdsManager::item_Source = Item_Source::result_game;
  Calls calls;
  helper->ShowInterstitial(calls.Ok(), calls.Fail(), ClickShowAdsType::NoRewardCallIntertitial);
  sdk.Interstitial().InterstitialShowSucceeded();
  // Longer than the twelve seconds after which an ad that never opens is given up, so the
  // successful show must have ended the time-out.
  app.RunSeconds(13);
  EXPECT_EQ(calls.succeeded + calls.failed, 0) << "an open ad is not timed out";
  sdk.Interstitial().InterstitialClosed();
  EXPECT_EQ(calls.succeeded, 1);
  // The "+" lines carry song and source but no type, unlike those of a rewarded video, and
  // fullads_user_all_show has no companion line.
  EXPECT_EQ(reports.lines, (Lines{"fullads_enter", "+fullads_enter song=12 source=result_game", "fullads_click",
                                  "#InterstitialClick", "+fullads_click song=12 source=result_game", "fullads_request",
                                  "+fullads_request song=12 source=result_game", "fullads_user_all_show",
                                  "fullads_show ClickType=NoRewardCallIntertitial", "#InterstitialShow",
                                  "+fullads_show song=12 source=result_game",
                                  "fullads_finish ClickType=NoRewardCallIntertitial", "#InterstitialFinish",
                                  "+fullads_finish song=12 source=result_game"}));
  // The provider loads the next one in advance.
  EXPECT_EQ(sdk.loads, 2);
}

TEST_F(AdHelperTest, WithoutProvidersAVideoFailsAtOnceAndAnInterstitialAfterItsTimeOuts) {
  // A failed SDK start leaves the helper with no provider for either kind of ad, and it has to be
  // set before Start.
  sdk.initOk = false;
  Start(/*preloadReady=*/false);
  EXPECT_EQ(helper->RewardVideoProviderCount(), 0);
  EXPECT_TRUE(helper->interstitialProviders.empty());
  Calls video;
  helper->ShowRewardVideo(RewardType::Continue, video.Ok(), video.Fail());
  // The failure arrives inside the call, before any frame runs, and is not blamed on the player.
  EXPECT_EQ(video.failed, 1);
  EXPECT_FALSE(helper->LastFailureClosedByPlayer());
  EXPECT_EQ(LogCount("Ads - There is no rewarded video provider"), 1);

  Calls interstitial;
  helper->ShowInterstitial(interstitial.Ok(), interstitial.Fail(), ClickShowAdsType::NoRewardCallIntertitial);
  // With nobody to ask, the interstitial still waits out the full twelve seconds, so its caller
  // hears back much later than a video's caller.
  app.RunSeconds(11.9);
  EXPECT_EQ(interstitial.failed, 0);
  app.RunSeconds(0.2);
  EXPECT_EQ(interstitial.failed, 1);
  // No click is reported, since no provider was there to take the request.
  EXPECT_EQ(reports.CountOf("fullads_click"), 0);
}

TEST_F(AdHelperTest, BannersUseTheVideoProviderAndReportTheirSteps) {
  // Set before Start so that banners are already enabled when the helper starts.
  switches.banner = true;
  Start();
  Calls calls;
  helper->ShowBannerAds(RewardType::Ruby, Orbrook::Utils::AdsBannerPosition::TOP, calls.Ok(), calls.Fail());
  EXPECT_EQ(sdk.bannerLoads, 1);
  sdk.Banner().BannerLoaded();
  sdk.Banner().BannerClicked();
  // Banner steps leave an event and a "#" line each, with no "+" line for song or source.
  EXPECT_EQ(reports.lines, (Lines{"bannerads_show", "#BannerAdsShow", "bannerads_click", "#BannerAdsClick"}));
  helper->HideBannerAds();
  EXPECT_EQ(sdk.bannerHides, 1);
  sdk.bannerOk = false;
  helper->ShowBannerAdsPlacement(RewardType::Ruby, Orbrook::Utils::AdsBannerPosition::BOTTOM, "Show banner test",
                                 calls.Ok(), calls.Fail());
  EXPECT_EQ(sdk.placements.back(), "Show banner test");
  // The callbacks are shared with the first banner, so a count of one also shows that the first
  // did not fail.
  EXPECT_EQ(calls.failed, 1) << "a banner the network refuses is a load failure";
}

TEST_F(AdHelperTest, TheAppPauseReachesTheNetworkAndATestInterstitialCompletesNoRequest) {
  Start();
  app.App().SetApplicationPaused(true);
  EXPECT_TRUE(sdk.paused);
  app.App().SetApplicationPaused(false);
  EXPECT_FALSE(sdk.paused);

  Calls calls;
  helper->ShowInterstitial(calls.Ok(), calls.Fail(), ClickShowAdsType::NoRewardCallIntertitial);
  sdk.Interstitial().InterstitialShowSucceeded();
  sdk.Interstitial().InterstitialClosed();
  reports.Clear();
  // The test ad is shown after a request has completed, so its close must not reach that request's
  // callback; if it did, the success count would become two.
  helper->TestInterstitial();
  sdk.Interstitial().InterstitialClosed();
  EXPECT_EQ(calls.succeeded, 1) << "the last request's callback does not run again";
}

}  // namespace
