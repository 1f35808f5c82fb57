// A player's walk through the ads of the whole game, online, against the local ad server of
// the content folder, pressing the real buttons of the screens and of the ad on screen: the
// revive by video, a video closed early, a song and a ball unlocked by video, the stars
// doubled, the interstitials before a next song and before Home, the ad server down and
// the device offline.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdHelper.h"
#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/GameData.h"
#include "gameplay/AutoplayBot.h"
#include "gameplay/BallCreatorControl.h"
#include "gameplay/BasketControl.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/EventStore.h"
#include "tests/integration/screens/PlayerWalk.h"

namespace {

const std::string kList = "Canvas_Main/Content/SongList/Content/";

class AdsWalk : public PlayerWalk {
 protected:
  AdsWalk() {
    engine::Reachability::SetOverride(true);
    // The analytics routing's output, as it writes every event to the log.
    logHook_ = engine::Log::AddHook([this](engine::LogLevel, std::string_view line) {
      static constexpr std::string_view kName = "==========EVENT NAME: ";
      static constexpr std::string_view kParameter = "PARA NAME: ";
      if (line.starts_with(kName)) {
        std::string_view name = line.substr(kName.size());
        events.emplace_back(name.substr(0, name.find('=')));
      } else if (line.starts_with(kParameter) && !events.empty()) {
        const std::string_view rest = line.substr(kParameter.size());
        const size_t split = rest.find(" - PARA VALUE: ");
        events.back() += engine::Concat(" ", rest.substr(0, split), "=", rest.substr(split + 15));
      }
    });
  }
  ~AdsWalk() override { engine::Log::RemoveHook(logHook_); }

  // The ad helper's own reports from the routing's output, in order: the ad events that do
  // not carry the song of the game's second report.
  [[nodiscard]] std::vector<std::string> AdReports() const {
    std::vector<std::string> found;
    for (const std::string& event : events) {
      const bool ad = event.starts_with("fullads_") || event.starts_with("videoads_") || event.starts_with("bannerads_");
      if (ad && event.find(" song_id=") == std::string::npos) found.push_back(event);
    }
    return found;
  }

  [[nodiscard]] std::string Text(std::string_view path) const {
    engine::GameObject* object = At(path);
    auto* label = object ? object->GetComponentInChildren<engine::Label>() : nullptr;
    return label ? label->text : engine::Concat("<", path, " not shown>");
  }
  [[nodiscard]] BallCreatorControl& Spawner() const { return *BallCreatorControl::Instance(); }
  [[nodiscard]] BasketControl& Basket() const { return *Spawner().basket; }
  [[nodiscard]] engine::AudioSource& Music() const { return *SoundManager::Instance()->getChannel(0); }
  [[nodiscard]] platform::ads::AdOverlay* Ad() const {
    engine::GameObject* shown = At("AdOverlay");
    return shown ? shown->GetComponent<platform::ads::AdOverlay>() : nullptr;
  }
  [[nodiscard]] bool LoadingShown() const { return At("UI_LoadingAds/Container") != nullptr; }

  // `server`: where this run's ad network asks for ads (default: the content folder's).
  void LaunchReturning(int coin, int countPlay = 0, const std::string& server = "") {
    UserData record = UserData::NewRecord();
    record.coin = coin;
    record.countPlay = countPlay;
    StoreReturningPlayer(record);
    Launch();
    if (!server.empty()) {
      platform::ads::AdNetwork& network = platform::ads::AdNetwork::Of(app->App());
      platform::ads::AdNetworkSettings settings = network.Settings();
      settings.serverUrl = server;
      network.Configure(settings);
    }
    ASSERT_TRUE(RunUntil([&] { return At(kList + "Song1/Play") != nullptr; }, 12));
    ASSERT_TRUE(RunUntil([&] { return At("UI_Waitting/Container") == nullptr; }, 12)) << "the song-lock check";
  }
  // The ad helper has a video ready (its unit starts 2 s after the game scene).
  void WaitForAVideo() {
    ASSERT_TRUE(RunUntil(
        [&] {
          return Orbrook::Utils::AdHelper::IsInstanceValid() && Orbrook::Utils::AdHelper::Instance()->RewardVideoAvailable();
        },
        10, std::chrono::microseconds(500)));
  }
  void PlayFromTheList(int song) {
    Click(kList + "Song" + std::to_string(song) + "/Play");
    ASSERT_TRUE(RunUntilLoaded());
    Spawner().SetSeed(5);
    Slide(375, 450);
    ASSERT_TRUE(InState(State::Play));
    Release(450);
  }
  // Lets the bot play until `progress` of the song's notes are thrown.
  void PlayWithTheBotUntil(float progress) {
    auto& bot = app->World().CreateObject("Bot").AddComponent<AutoplayBot>(BotSettings{.kind = BotKind::Perfect});
    bot.Watch(Spawner());
    ASSERT_TRUE(RunUntil([&] { return Spawner().progressCur >= progress; }, 200));
    engine::Destroy(bot.GetGameObject());
    app->App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = {375, 900}});
  }
  // The player parks the basket at the court's right end and lets the balls go by.
  void LoseTheLives() {
    Slide(60, 740);
    ASSERT_TRUE(RunUntilState(State::Revive, 120));
    Release(740);
  }
  // Waits for the ad of `kind` on screen.
  void WaitForAd(platform::ads::AdOverlay::Kind kind) {
    ASSERT_TRUE(RunUntil([&] { return Ad() != nullptr; }, 5, std::chrono::microseconds(500)));
    ASSERT_EQ(Ad()->GetKind(), kind);
  }
  // Watches the rewarded video on screen to its end and closes it.
  void WatchTheVideo() {
    WaitForAd(platform::ads::AdOverlay::Kind::Rewarded);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Text("AdOverlay/Card/Tag"), "AD");
    EXPECT_EQ(Text("AdOverlay/Card/Countdown"), "Reward in 15");
    EXPECT_TRUE(Ad()->SoundPlaying()) << "the song's preview plays";
    ASSERT_TRUE(RunUntil([&] { return Text("AdOverlay/Card/Countdown") == "Reward earned"; }, 16));
    Click("AdOverlay/Close");
    EXPECT_EQ(Ad(), nullptr);
    app->RunFrames(2);  // the network's events arrive at the next frame
    EXPECT_TRUE(RunUntil([&] { return !LoadingShown(); }, 1)) << "the loading cover fades out";
  }

  // The engine analytics' recorded ad events and the ad counters, as "name {params}" and
  // "name = value", after the first `skip` rows of the store.
  [[nodiscard]] std::vector<std::string> RecordedAds(size_t skip = 0) {
    auto* services = app->App().GetSubsystem<platform::DesktopServices>();
    if (!services || !services->Store() || !services->Store()->Flush()) return {"<no event store>"};
    std::string error;
    const std::vector<platform::StoredEvent> rows =
        platform::EventStore::ReadLast(services->Store()->File(), 100000, error);
    std::vector<std::string> found;
    for (size_t i = skip; i < rows.size(); ++i) {
      const platform::StoredEvent& row = rows[i];
      const bool ad = row.name.starts_with("fullads_") || row.name.starts_with("videoads_") ||
                      row.name.starts_with("bannerads_");
      if (!ad) continue;
      if (row.kind == "user_property") {
        found.push_back(row.name + " = " + nlohmann::json::parse(row.params).value("value", ""));
      } else if (row.backend == "engine") {
        found.push_back(row.name + " " + row.params);
      }
    }
    return found;
  }
  [[nodiscard]] size_t RecordedCount() {
    auto* services = app->App().GetSubsystem<platform::DesktopServices>();
    if (!services || !services->Store() || !services->Store()->Flush()) return 0;
    std::string error;
    return platform::EventStore::ReadLast(services->Store()->File(), 100000, error).size();
  }

  std::vector<std::string> events;
  int logHook_ = 0;
  void Decline() {
    ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/NoThanks") != nullptr; }, 5));
    Click("UI_Revive/NoThanks");
  }
};

TEST_F(AdsWalk, TheVideoRevivesTheRunWhichPlaysOnFromItsCheckpointAndDoublesTheStars) {
  LaunchReturning(5);
  PlayFromTheList(1);
  PlayWithTheBotUntil(0.7f);
  LoseTheLives();
  const int checkpoint = GameData::revive.beatIndex;
  ASSERT_TRUE(RunUntil([&] { return At("UI_Revive/Revive/Continue") != nullptr; }, 3));
  RunSeconds(1);
  WaitForAVideo();
  events.clear();
  const size_t before = RecordedCount();
  Click("UI_Revive/Revive/Continue");
  EXPECT_TRUE(LoadingShown());
  WaitForAd(platform::ads::AdOverlay::Kind::Rewarded);
  EXPECT_TRUE(Music().IsPaused() || !Music().IsPlaying()) << "the song waits under the ad";
  WatchTheVideo();
  EXPECT_EQ(AdReports(), (std::vector<std::string>{"videoads_enter", "videoads_click reward=Continue",
                                                   "videoads_show reward=Continue ClickType=RewardAds",
                                                   "videoads_show reward=Continue ClickType=RewardAds", "videoads_end",
                                                   "videoads_finish reward=Continue ClickType=RewardAds"}));
  // Recorded: each step, its counter and the game's second report with the song and screen.
  const std::string song = R"({"song_id":"neon_driveway","song_name":")" + GameData::SongNameList[1] +
                           R"(","level":1,"screen":"continue_game","type":"Continue","Params":5})";
  EXPECT_EQ(RecordedAds(before),
            (std::vector<std::string>{"videoads_enter {}", "videoads_enter " + song,
                                      R"(videoads_click {"reward":"Continue"})", "videoads_click = 1",
                                      "videoads_click " + song,
                                      R"(videoads_show {"reward":"Continue","ClickType":"RewardAds"})",
                                      "videoads_show = 1", "videoads_show " + song,
                                      R"(videoads_show {"reward":"Continue","ClickType":"RewardAds"})",
                                      "videoads_show = 2", "videoads_show " + song, "videoads_end {}",
                                      "videoads_end " + song,
                                      R"(videoads_finish {"reward":"Continue","ClickType":"RewardAds"})",
                                      "videoads_finish = 1", "videoads_finish " + song}));
  EXPECT_TRUE(InState(State::Play));
  EXPECT_EQ(Basket().life, 5);
  EXPECT_GE(Spawner().indexCur, checkpoint);
  RunUntil([&] { return !LoadingShown(); }, 1);
  EXPECT_FALSE(LoadingShown());
  const int thrown = Spawner().indexCur;
  RunSeconds(3);
  EXPECT_GT(Spawner().indexCur, thrown) << "the run goes on";
  EXPECT_TRUE(Music().IsPlaying());

  // The second loss has no offer: the result screen pays, and its video doubles the pay.
  Slide(60, 740);
  ASSERT_TRUE(RunUntilState(State::End, 120));
  Release(740);
  const int paid = GameData::userData->coin - 5;
  ASSERT_TRUE(RunUntil([&] { return At("Canvas_End/Content/Dialog/Video") != nullptr; }, 5));
  RunSeconds(2);
  WaitForAVideo();
  Click("Canvas_End/Content/Dialog/Video");
  WatchTheVideo();
  EXPECT_EQ(GameData::userData->coin, 5 + 2 * paid);
  EXPECT_EQ(StoredRecord().coin, 5 + 2 * paid);
  EXPECT_EQ(Notices("Video ads isn't available!"), 0);
}

TEST_F(AdsWalk, ASongUnlockedByVideoPlaysAndAVideoClosedEarlyGivesNothing) {
  LaunchReturning(0);
  const int song = GameData::GetSongUnlockByAds();
  ASSERT_GE(song, 0);
  const std::string entry = kList + "Song" + std::to_string(song);
  ASSERT_TRUE(RunUntil([&] { return Music().IsPlaying(); }, 10, std::chrono::milliseconds(1)));

  // Closed two seconds in: still locked, no notice, the ad and its loading cover gone and
  // the menu music back.
  WaitForAVideo();
  events.clear();
  Click(entry + "/Video");
  WaitForAd(platform::ads::AdOverlay::Kind::Rewarded);
  RunSeconds(2);
  Click("AdOverlay/Close");
  EXPECT_EQ(Ad(), nullptr);
  RunSeconds(1.5);  // the music fades back up
  EXPECT_FALSE(LoadingShown());
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_FLOAT_EQ(Music().Volume(), 1);
  EXPECT_EQ(Notices("Video ads isn't available!"), 0);
  EXPECT_NE(At(entry + "/Video"), nullptr);
  EXPECT_EQ(StoredRecord().CheckUnlock(song), -1);
  EXPECT_EQ(AdReports(), (std::vector<std::string>{"videoads_enter", "videoads_click reward=",
                                                   "videoads_show reward= ClickType=RewardAds",
                                                   "videoads_show reward= ClickType=RewardAds"}))
      << "a song unlock reports its reward as empty, and a closed video neither ends nor finishes";

  // Watched to the end: unlocked and saved, and it plays.
  WaitForAVideo();
  Click(entry + "/Video");
  WatchTheVideo();
  ASSERT_NE(At(entry + "/Play"), nullptr);
  EXPECT_EQ(StoredRecord().CheckUnlock(song), 0);
  PlayFromTheList(song);
  EXPECT_EQ(GameData::curSongIndex, song);

  // A ball for a video, in the shop.
  Click("Canvas_Play/Content/TopBar/PauseButton");
  Click("Canvas_Play/Pause/Dialog/Home");
  ASSERT_TRUE(RunUntil([&] { return At(kList + "Song1/Play") != nullptr; }, 12));
  Click("Canvas_Main/Content/BallShop");
  Click("UI_BallShop/Content/Grid/Content/Ball2");
  ASSERT_NE(At("UI_BallShop/Content/Video"), nullptr);
  WaitForAVideo();
  Click("UI_BallShop/Content/Video");
  WatchTheVideo();
  EXPECT_EQ(StoredRecord().listBallUnlocked[2], 0);
  EXPECT_EQ(At("UI_BallShop/Content/Video"), nullptr);
}

TEST_F(AdsWalk, InterstitialsComeBeforeANextSongAndBeforeHomeFromTheThirdResult) {
  LaunchReturning(20, 1);
  PlayFromTheList(1);
  LoseTheLives();
  Decline();
  ASSERT_TRUE(InState(State::End));
  const std::string next = "Canvas_End/Content/Suggestion1/";
  if (At(next + "Buy")) Click(next + "Buy");
  ASSERT_TRUE(RunUntil([&] { return At(next + "Play") != nullptr; }, 5));
  RunSeconds(1);
  events.clear();
  Click(next + "Play");
  WaitForAd(platform::ads::AdOverlay::Kind::Interstitial);
  EXPECT_EQ(Text("AdOverlay/Card/Tag"), "AD");
  EXPECT_EQ(Text("AdOverlay/Close"), "5");
  RunSeconds(2);
  Click("AdOverlay/Close");
  EXPECT_NE(Ad(), nullptr) << "the close button works after 5 s";
  RunSeconds(3.1);
  EXPECT_EQ(Text("AdOverlay/Close"), "X");
  Click("AdOverlay/Close");
  EXPECT_EQ(Ad(), nullptr);
  app->RunFrames(2);
  EXPECT_EQ(AdReports(), (std::vector<std::string>{"fullads_enter", "fullads_click", "fullads_request",
                                                   "fullads_user_all_show",
                                                   "fullads_show ClickType=NoRewardCallIntertitial",
                                                   "fullads_finish ClickType=NoRewardCallIntertitial"}));
  ASSERT_TRUE(RunUntil([&] { return InState(State::LoadToPlay); }, 3));
  ASSERT_TRUE(RunUntilLoaded());

  // The third result screen: Home shows an interstitial first; Escape closes it once it may.
  Slide(375, 450);
  Release(450);
  LoseTheLives();
  Decline();
  ASSERT_TRUE(InState(State::End));
  EXPECT_EQ(GameData::userData->countPlay, 3);
  RunSeconds(1);
  Click("Canvas_End/Content/Home");
  WaitForAd(platform::ads::AdOverlay::Kind::Interstitial);
  RunSeconds(5.1);
  app->App().GetInput().PushKey({.key = engine::Key::Escape, .down = true});
  RunSeconds(0.1);
  EXPECT_EQ(Ad(), nullptr);
  ASSERT_TRUE(RunUntil([&] { return At("Splash") != nullptr; }, 3));
}

TEST_F(AdsWalk, WithTheAdServerDownSilentOrOfflineTheVideoIsNotAvailableAndTheGameGoesOn) {
  // The network of this run asks a server that is not there.
  LaunchReturning(0, 0, "file://" + (data / "no-ad-server").string());
  RunSeconds(3);
  ASSERT_TRUE(RunUntil([&] { return Music().IsPlaying(); }, 10, std::chrono::milliseconds(1)));
  const int song = GameData::GetSongUnlockByAds();
  const std::string entry = kList + "Song" + std::to_string(song);
  events.clear();
  Click(entry + "/Video");
  ASSERT_TRUE(RunUntil([&] { return Notices("Video ads isn't available!") == 1; }, 20));
  EXPECT_EQ(AdReports(), (std::vector<std::string>{"videoads_enter", "videoads_click reward=", "videoads_fail_load",
                                                   "fullads_enter", "fullads_click", "fullads_request",
                                                   "fullads_user_all_show", "fullads_fail_load"}));
  EXPECT_EQ(Ad(), nullptr);
  RunSeconds(1.5);
  EXPECT_FALSE(LoadingShown());
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(StoredRecord().CheckUnlock(song), -1);

  // A network that never answers: the video becomes an interstitial that is asked for again
  // every 3 s and given up 12 s later; the game goes on.
  platform::ads::AdNetwork& network = platform::ads::AdNetwork::Of(app->App());
  platform::ads::AdNetworkSettings silent = network.Settings();
  silent.silent = true;
  network.Configure(silent);
  RunSeconds(3);
  events.clear();
  Click(entry + "/Video");
  RunSeconds(11.5);
  EXPECT_TRUE(LoadingShown()) << "still waiting for the interstitial";
  ASSERT_TRUE(RunUntil([&] { return !LoadingShown(); }, 2));
  EXPECT_EQ(AdReports(), (std::vector<std::string>{"videoads_enter", "videoads_click reward=", "videoads_fail_load",
                                                   "fullads_enter", "fullads_click", "fullads_request",
                                                   "fullads_user_all_show", "fullads_request_fail Error=Time out",
                                                   "fullads_fail_load"}));
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_EQ(StoredRecord().CheckUnlock(song), -1);

  // Offline the answer comes at once, with no loading cover.
  engine::Reachability::SetOverride(false);
  RunSeconds(3);
  const int shown = Notices("Video ads isn't available!");
  Click(entry + "/Video");
  EXPECT_FALSE(LoadingShown());
  EXPECT_EQ(Notices("Video ads isn't available!"), shown + 1);
  PlayFromTheList(1);
  EXPECT_TRUE(InState(State::Play));
}

}  // namespace
