// The game's ad facade in the game's screens, over the helper and a scripted network: the ad
// context, the offline refusal, the music and the loading overlay around an ad, and the
// screens' answers to each outcome.
#include <memory>
#include <vector>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/Reachability.h"
#include "screens/UI_LoadingAds.h"
#include "screens/UI_Revive.h"
#include "tests/unit/ads/RecordedReports.h"
#include "tests/unit/ads/ScriptedAdSdk.h"
#include "tests/unit/screens/ScreensFixture.h"

namespace {

using Orbrook::Utils::AdHelper;
using Orbrook::Utils::RewardType;

// The facade is registered as the AdRequests service, which is how the screens' buttons reach it.
// Every test starts with the helper running, one interstitial loaded, a video available and music
// playing, and then plays the network's part through `sdk`.
class AdsManagerTest : public ScreensFixture {
 protected:
  AdsManagerTest() {
    engine::Reachability::SetOverride(true);
    // The song index, source and reward type are static members of AdsManager, so they would carry
    // over from one test to the next. The destructor resets them too.
    AdsManager::ResetContext();
    engine::World& world = app.World();
    sound = &world.CreateObject("SoundManager").AddComponent<SoundManager>();
    sound->LoadSound();
    world.Services().Provide<platform::ads::AdSdk>(sdk);
    world.Services().Provide<Orbrook::Utils::AdReports>(reports);
    helper = &world.CreateObject("AdHelper").AddComponent<AdHelper>();
    facade = &world.CreateObject("AdsManager").AddComponent<AdsManager>();
    world.Services().Provide<AdRequests>(*facade);
    helper->Initialize("app-key", nullptr);
    app.RunSeconds(2.1);  // the provider's preload and its late video unit
    sdk.interstitialReady = true;
    sdk.Interstitial().InterstitialReady();
    sdk.videoAvailable = true;
    // Thirty seconds of silent mono sound, 44100 * 30 samples, outlast the few simulated seconds
    // of any test here, so music that is not playing was paused rather than finished.
    song = engine::AudioClip::FromPcm("song", std::vector<std::int16_t>(44100 * 30), 1, 44100);
    sound->playMusic(song, true, 0);
    app.RunFrames(1);
    // Drops what the start-up and preload reported, so that a test sees only the reports of its
    // own ads.
    reports.Clear();
  }
  ~AdsManagerTest() override { AdsManager::ResetContext(); }

  [[nodiscard]] engine::AudioSource& Music() { return *sound->getChannel(0); }
  [[nodiscard]] bool LoadingShown() {
    engine::GameObject* container = UI_LoadingAds::Instance()->container.Get();
    return container && container->ActiveSelf();
  }
  [[nodiscard]] std::function<void()> Count(int& n) {
    // Holds a reference to the counter, which must outlive the callback; the fixture's own
    // counters do.
    return [&n] { ++n; };
  }

  SoundManager* sound = nullptr;
  ScriptedAdSdk sdk;
  RecordedReports reports;
  AdHelper* helper = nullptr;
  AdsManager* facade = nullptr;
  std::shared_ptr<engine::AudioClip> song;
  int succeeded = 0;
  int failed = 0;
};

TEST_F(AdsManagerTest, AVideoPausesTheMusicUnderTheLoadingOverlayAndRestoresBothOnItsReward) {
  facade->ShowVideoAds(5, Item_Source::shop, RewardType::UnlockBall, Count(succeeded), Count(failed));
  EXPECT_EQ(AdsManager::indexSong, 5);
  EXPECT_EQ(AdsManager::item_Source, Item_Source::shop);
  EXPECT_EQ(AdsManager::type, "UnlockBall");
  EXPECT_TRUE(LoadingShown());
  app.RunSeconds(1.1);
  EXPECT_TRUE(Music().IsPaused()) << "faded out over a second, then paused";
  sdk.Video().RewardedVideoOpened();
  sdk.Video().RewardedVideoRewarded({});
  sdk.Video().RewardedVideoClosed();
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 0);
  // The music fades back in over about a second, so the full volume is checked only after that.
  app.RunSeconds(1.1);
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_FLOAT_EQ(Music().Volume(), 1);
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(LogCount("Ads reward success"), 1);
}

// The ad fails 0.3 s into the one-second fade that would end in a pause. Running 1.5 s more passes
// the moment of that pause, so music still playing at full volume shows that the fade was
// cancelled and undone.
TEST_F(AdsManagerTest, AnAdOverBeforeTheMusicHasFadedLeavesTheMusicPlaying) {
  sdk.videoAvailable = false;
  sdk.interstitialReady = false;
  facade->ShowIntertitial(2, Item_Source::result_game, Count(succeeded), Count(failed));
  app.RunSeconds(0.3);
  // With no interstitial ready, the show call started a load. Three failures use up the load and
  // its two retries, and the caller hears a single failure.
  for (int i = 0; i < 3; ++i) sdk.Interstitial().InterstitialLoadFailed({});
  EXPECT_EQ(failed, 1);
  app.RunSeconds(1.5);
  EXPECT_TRUE(Music().IsPlaying()) << "the pause fade stopped with the ad";
  EXPECT_FLOAT_EQ(Music().Volume(), 1);
  EXPECT_FALSE(LoadingShown());
}

// The context is written even when the request is refused, so `indexSong` and `type` describe the
// last request, not the last ad shown. The overlay, the network, the reports and the music are
// left alone.
TEST_F(AdsManagerTest, OfflineTheFailureRunsAtOnceWithoutAnAdButTheContextIsKept) {
  engine::Reachability::SetOverride(false);
  facade->ShowVideoAds(9, Item_Source::Songlist, RewardType::UnlockSong, Count(succeeded), Count(failed));
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(AdsManager::indexSong, 9);
  EXPECT_EQ(AdsManager::type, "UnlockSong");
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(sdk.videoShows, 0);
  EXPECT_TRUE(reports.lines.empty());
  app.RunSeconds(1.1);
  EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(AdsManagerTest, DuringAReviveTheMusicStaysPausedAfterTheVideo) {
  // With this flag set, the end of the ad leaves the music paused. It is static, so the test
  // clears it again at the end.
  GameData::isRevive = true;
  facade->ShowVideoAds(1, Item_Source::continue_game, RewardType::Continue, Count(succeeded), Count(failed));
  app.RunSeconds(1.1);
  sdk.Video().RewardedVideoOpened();
  sdk.Video().RewardedVideoRewarded({});
  sdk.Video().RewardedVideoClosed();
  app.RunSeconds(1.1);
  EXPECT_EQ(succeeded, 1);
  EXPECT_TRUE(Music().IsPaused());
  GameData::isRevive = false;
}

// ShowIntertitial replaces the song and the source but has no reward type to write, so
// "MultiplyRewards" from the video remains. The interstitial's report therefore names song 4 and
// carries no type.
TEST_F(AdsManagerTest, AnInterstitialKeepsTheRewardTypeOfTheLastVideo) {
  facade->ShowVideoAds(1, Item_Source::result_game, RewardType::MultiplyRewards, Count(succeeded), Count(failed));
  sdk.Video().RewardedVideoOpened();
  // Ends the video without a reward, so that it is over before the interstitial is asked for.
  sdk.Video().RewardedVideoClosed();
  facade->ShowIntertitial(4, Item_Source::result_game, Count(succeeded), Count(failed));
  EXPECT_EQ(AdsManager::type, "MultiplyRewards");
  EXPECT_EQ(AdsManager::indexSong, 4);
  sdk.Interstitial().InterstitialShowSucceeded();
  EXPECT_EQ(reports.CountOf("+fullads_show song=4 source=result_game"), 1);
}

TEST_F(AdsManagerTest, ClosingTheReviveVideoEarlyEndsTheRunWithoutANotice) {
  Manager().Show(UIType::Revive, true);
  app.RunSeconds(0.7);
  Click(*Screen<UI_Revive>(UIType::Revive).btn_continue);
  EXPECT_EQ(sdk.videoShows, 1);
  EXPECT_TRUE(LoadingShown());
  sdk.Video().RewardedVideoOpened();
  // Opened and closed with no reward between them is how the network tells that the player gave up
  // the video. The run ends, but no notice is due.
  sdk.Video().RewardedVideoClosed();
  app.RunSeconds(0.3);
  EXPECT_EQ(Notices("Video ads isn't available!"), 0) << "the player closed it themselves";
  EXPECT_FALSE(GameData::isRevive);
  EXPECT_FALSE(LoadingShown());
}

TEST_F(AdsManagerTest, AVideoThatCannotBeHadTellsThePlayer) {
  sdk.initOk = false;  // a fresh helper whose provider cannot start
  helper->GetGameObject().SetActive(false);
  // Removes the helper that started successfully in the constructor, since changing `initOk`
  // affects only a later start. The frame lets the removal finish before a new helper takes its
  // place.
  engine::Destroy(helper->GetGameObject());
  app.RunFrames(1);
  auto& fresh = app.World().CreateObject("AdHelper2").AddComponent<AdHelper>();
  fresh.Initialize("app-key", nullptr);
  Manager().Show(UIType::Revive, true);
  app.RunSeconds(0.7);
  Click(*Screen<UI_Revive>(UIType::Revive).btn_continue);
  app.RunSeconds(0.3);
  // No video was ever opened here, unlike in the early close above, so the same button now leads
  // to a notice.
  EXPECT_EQ(Notices("Video ads isn't available!"), 1);
  EXPECT_FALSE(LoadingShown());
}

}  // namespace
