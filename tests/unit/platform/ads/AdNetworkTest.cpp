// Our ad network against an ad server folder written by the test (file://), a real HTTP
// server that answers an error, and the content builder's own ad server: loads and their
// switches, and the ads on screen as a player meets them through the pointer and Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/net/FileUrl.h"
#include "engine/net/Reachability.h"
#include "engine/storage/DataFiles.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "platform/ads/AdLoad.h"
#include "platform/ads/AdNetwork.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

using platform::ads::AdNetwork;
using platform::ads::AdNetworkSettings;
using platform::ads::AdUnit;

constexpr const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#f80"/></svg>)";

// Every event as a word, in the order the network delivered them.
class EventLog : public platform::ads::AdSdkListener {
 public:
  std::vector<std::string> events;
  void InterstitialReady() override { events.push_back("ready"); }
  void InterstitialLoadFailed(const platform::ads::AdError& e) override {
    events.push_back("load failed");
    // Kept for interstitial loads alone; the other failures are logged by their word without a
    // description.
    lastError = e.description;
  }
  void InterstitialShowFailed(const platform::ads::AdError&) override { events.push_back("show failed"); }
  void InterstitialShowSucceeded() override { events.push_back("shown"); }
  void InterstitialClicked() override { events.push_back("clicked"); }
  void InterstitialOpened() override { events.push_back("opened"); }
  void InterstitialClosed() override { events.push_back("closed"); }
  void RewardedVideoOpened() override { events.push_back("video opened"); }
  void RewardedVideoClosed() override { events.push_back("video closed"); }
  // The one callback that logs either of two words, so tests can tell a video arriving from a
  // video being used up.
  void RewardedVideoAvailabilityChanged(bool available) override {
    events.push_back(available ? "available" : "unavailable");
  }
  void RewardedVideoStarted() override { events.push_back("started"); }
  void RewardedVideoEnded() override { events.push_back("ended"); }
  void RewardedVideoRewarded(const platform::ads::AdPlacement&) override { events.push_back("rewarded"); }
  void RewardedVideoShowFailed(const platform::ads::AdError&) override { events.push_back("video show failed"); }
  void BannerLoaded() override { events.push_back("banner loaded"); }
  void BannerLoadFailed(const platform::ads::AdError&) override { events.push_back("banner failed"); }
  void BannerClicked() override { events.push_back("banner clicked"); }
  std::string lastError;
};

// Ties an app without a window to an ad server that is a temporary folder read through file URLs.
// Tests call the network, run frames, and compare the log with the exact sequence they expect, so
// an extra event fails them as much as a missing one.
class AdNetworkTest : public ::testing::Test {
 protected:
  AdNetworkTest() : network(AdNetwork::Of(app.App())) {
    // Makes the result independent of whether the machine running the tests has a connection.
    engine::Reachability::SetOverride(true);
    WriteServer(R"({"creatives": [
        {"id": "i", "kind": "interstitial", "title": "Night Drive", "text": "by The Band", "picture": "ads/p/i.svg"},
        {"id": "v", "kind": "rewarded", "title": "Night Drive", "picture": "ads/p/i.svg", "duration": 4},
        {"id": "b", "kind": "banner", "title": "Night Drive", "picture": "ads/p/i.svg"}]})");
    Configure({});
    // One log listens to all three units, so the order of events between units can be checked too.
    for (AdUnit unit : {AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner}) network.Subscribe(unit, &log);
  }
  // The log is declared last and so destroyed first, while the network still exists. Its
  // subscriptions must be withdrawn here, or the network would keep pointers to a log that is
  // gone. The reachability override is lifted so that it does not reach into later tests.
  ~AdNetworkTest() override {
    engine::Reachability::SetOverride(std::nullopt);
    for (AdUnit unit : {AdUnit::Interstitial, AdUnit::RewardedVideo, AdUnit::Banner}) network.Subscribe(unit, nullptr);
  }

  // The picture's place under the server's root must match the path in the inventory,
  // `ads/p/i.svg`, because creatives name their files relative to the server.
  void WriteServer(const std::string& inventory) {
    std::filesystem::create_directories(server / "ads" / "p");
    ASSERT_TRUE(engine::WriteFileAtomic(server / "ads" / "inventory.json", inventory));
    ASSERT_TRUE(engine::WriteFileAtomic(server / "ads" / "p" / "i.svg", std::string(kPicture)));
  }
  // Replaces all settings at once: a switch not named in the call returns to its default. The same
  // seed is set again each time, so the draws behind fill and show failures start from the same
  // point.
  void Configure(AdNetworkSettings settings, std::string url = "") {
    settings.serverUrl = url.empty() ? engine::FileUrl(server.Path()) : url;
    network.Configure(settings);
    network.Seed(7);
  }
  // Runs frames until `event` arrives (the transfers run on the network thread).
  bool RunUntil(const std::string& event, double seconds = 5) {
    // The limit is measured on the app's unscaled clock, which moves as frames run, not in time on
    // the wall.
    const double end = app.App().GetClock().UnscaledTime() + seconds;
    while (app.App().GetClock().UnscaledTime() < end) {
      // The whole log is searched, so an event that arrived before the call counts as well. To
      // wait for a new one, clear the log first.
      for (const std::string& e : log.events) {
        if (e == event) return true;
      }
      app.RunFrames(1);
      // A real pause: frames without a window can run faster than the transfers, and without it
      // the app's clock could pass the limit before the network thread is done.
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return false;
  }
  // Finds the target below the overlay and presses the middle of its rectangle, so the click goes
  // through the same hit testing as a player's. A failed ASSERT leaves this helper but not the
  // test that called it.
  void ClickAt(const char* path) {
    engine::GameObject* overlay = app.World().Find("AdOverlay");
    ASSERT_NE(overlay, nullptr);
    engine::GameObject* target = overlay->FindChild(path);
    ASSERT_NE(target, nullptr) << path;
    const engine::CanvasRect r = engine::RectTransform::Of(*target).CanvasRectangle();
    const engine::Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
    app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Down, .pointerId = 1, .position = at});
    // Lets the press be handled in a frame of its own before the release follows.
    app.RunFrames(1);
    app.App().GetInput().PushPointer({.phase = engine::PointerPhase::Up, .pointerId = 1, .position = at});
    app.RunFrames(2);
  }
  void PressEscape() {
    app.App().GetInput().PushKey({.key = engine::Key::Escape, .down = true});
    app.RunFrames(2);
  }
  [[nodiscard]] std::string Text(const char* path) {
    engine::GameObject* overlay = app.World().Find("AdOverlay");
    engine::GameObject* target = overlay ? overlay->FindChild(path) : nullptr;
    auto* label = target ? target->GetComponentInChildren<engine::Label>() : nullptr;
    return label ? label->text : "<none>";
  }

  testing_support::HeadlessApp app;
  testing_support::TempDir server;
  // Bound from the app in the constructor, so `app` must stay declared above it.
  AdNetwork& network;
  EventLog log;
};

TEST_F(AdNetworkTest, AnInterstitialLoadsAfterItsLatencyAndClosesOnlyAfterFiveSeconds) {
  Configure({.latency = 1});
  ASSERT_TRUE(network.Init("key", AdUnit::Interstitial));
  network.LoadInterstitial();
  // Just short of the one-second latency. An answer that is due at once would show up here.
  app.RunSeconds(0.9);
  EXPECT_TRUE(log.events.empty()) << "no answer before the latency";
  ASSERT_TRUE(RunUntil("ready"));
  EXPECT_TRUE(network.IsInterstitialReady());
  network.ShowInterstitial();
  app.RunFrames(1);
  // Opened is reported before shown, and both come after a single frame.
  EXPECT_EQ(log.events, (std::vector<std::string>{"ready", "opened", "shown"}));
  EXPECT_EQ(Text("Card/Tag"), "AD");
  EXPECT_EQ(Text("Card/Title"), "Night Drive");
  EXPECT_EQ(Text("Close"), "5");
  // Neither the button nor Escape closes the ad while the countdown runs, and the final comparison
  // of events shows that the attempts left no trace.
  ClickAt("Close");
  PressEscape();
  EXPECT_NE(network.Shown(), nullptr) << "closing waits five seconds";
  // A click on the picture is logged as clicked but leaves the ad open.
  ClickAt("Card/Picture");
  // 4.7 and 0.2 make only 4.9 seconds; the frames run by the clicks and Escape above count too and
  // carry the ad past five. Changing the number of those frames can shift these checks.
  app.RunSeconds(4.7);
  EXPECT_EQ(Text("Close"), "1");
  app.RunSeconds(0.2);
  EXPECT_EQ(Text("Close"), "X");
  ClickAt("Close");
  EXPECT_EQ(network.Shown(), nullptr);
  EXPECT_EQ(log.events, (std::vector<std::string>{"ready", "opened", "shown", "clicked", "closed"}));
  // Showing uses up the loaded ad, so another show needs a new load.
  EXPECT_FALSE(network.IsInterstitialReady());
}

TEST_F(AdNetworkTest, ARewardedVideoCountsDownToItsRewardAndEscapeClosesIt) {
  ASSERT_TRUE(network.Init("key", AdUnit::RewardedVideo));
  // A rewarded video is loaded by Init itself; no load call is needed as it is for interstitials.
  ASSERT_TRUE(RunUntil("available"));
  network.ShowRewardedVideo();
  app.RunFrames(1);
  EXPECT_EQ(Text("Card/Countdown"), "Reward in 4");
  // The countdown rounds up: the creative lasts 4 seconds, so after 1.5 there are 2.5 left and it
  // reads 3. Another 2.6 make 4.1, past the end, and the reward is earned.
  app.RunSeconds(1.5);
  EXPECT_EQ(Text("Card/Countdown"), "Reward in 3");
  app.RunSeconds(2.6);
  EXPECT_EQ(Text("Card/Countdown"), "Reward earned");
  PressEscape();
  EXPECT_EQ(network.Shown(), nullptr);
  // The video turns unavailable as soon as it is taken for the show, before it opens. The reward
  // follows the end of the video and does not wait for the close.
  EXPECT_EQ(log.events, (std::vector<std::string>{"available", "unavailable", "video opened", "started", "ended",
                                                  "rewarded", "video closed"}));
  EXPECT_TRUE(RunUntil("available")) << "the next video loads after a close";
}

TEST_F(AdNetworkTest, KeysAndPadsLandOnTheCloseButtonNotOnTheAd) {
  ASSERT_TRUE(network.Init("key", AdUnit::RewardedVideo));
  ASSERT_TRUE(RunUntil("available"));
  network.ShowRewardedVideo();
  app.RunFrames(1);
  // Press and release go in together, and the two frames that follow handle both.
  const auto pad = [&](engine::PadButton button) {
    app.App().GetInput().PushPadButton({1, button, true});
    app.App().GetInput().PushPadButton({1, button, false});
    app.RunFrames(2);
  };
  pad(engine::PadButton::DpadDown);  // shows the focus
  const engine::Component* focused = engine::UiInput::Of(app.App()).Focused();
  ASSERT_NE(focused, nullptr);
  // The first focus must land on the close button. If it landed on the ad, pressing A would count
  // as a click on the advertisement.
  EXPECT_EQ(focused->GetGameObject().Name(), "Close");
  pad(engine::PadButton::A);
  EXPECT_EQ(network.Shown(), nullptr);
  // Closed before the four seconds were over, so neither ended nor rewarded appears.
  EXPECT_EQ(log.events, (std::vector<std::string>{"available", "unavailable", "video opened", "started",
                                                  "video closed"}))
      << "closed, never clicked";

  ASSERT_TRUE(RunUntil("available"));
  network.ShowRewardedVideo();
  app.RunFrames(1);
  pad(engine::PadButton::B);
  EXPECT_EQ(network.Shown(), nullptr) << "B closes it as Escape does";
}

TEST_F(AdNetworkTest, AVideoClosedEarlyHasNoRewardAndAPauseHoldsItsCountdown) {
  ASSERT_TRUE(network.Init("key", AdUnit::RewardedVideo));
  ASSERT_TRUE(RunUntil("available"));
  network.ShowRewardedVideo();
  // One second of the four is used up, leaving 3. The ten seconds that run during the pause would
  // finish the video if they counted.
  app.RunSeconds(1);
  network.OnApplicationPause(true);
  app.RunSeconds(10);
  EXPECT_EQ(Text("Card/Countdown"), "Reward in 3");
  network.OnApplicationPause(false);
  ClickAt("Close");
  EXPECT_EQ(log.events, (std::vector<std::string>{"available", "unavailable", "video opened", "started",
                                                  "video closed"}));
}

// Each case breaks the load at a later step: reaching the server, reading the inventory, choosing
// a creative, and fetching its picture. The last one has everything in place and is turned down by
// the fill switch.
TEST_F(AdNetworkTest, LoadsFailWhenTheServerCannotGiveAnAd) {
  struct Case {
    const char* name;
    std::string inventory;  // empty: no server at all
    AdNetworkSettings settings;
    const char* error;
  };
  const Case cases[] = {
      {"server down", "", {}, "did not answer"},
      {"garbage", "<html>", {}, "unreadable"},
      {"no creative of the kind", R"({"creatives": [{"id": "b", "kind": "banner", "picture": "ads/p/i.svg"}]})", {},
       "has no interstitial"},
      {"missing picture", R"({"creatives": [{"id": "i", "kind": "interstitial", "picture": "ads/p/gone.svg"}]})", {},
       "picture did not load"},
      {"no fill", R"({"creatives": [{"id": "i", "kind": "interstitial", "picture": "ads/p/i.svg"}]})",
       {.fill = 0}, "no ad to show"},
  };
  // Done once; the cases below change just the server and the switches of a unit that is already
  // running.
  ASSERT_TRUE(network.Init("key", AdUnit::Interstitial));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, RunUntil would find the failure of the previous case and return at once.
    log.events.clear();
    testing_support::TempDir folder;
    if (!c.inventory.empty()) {
      std::filesystem::create_directories(folder / "ads" / "p");
      ASSERT_TRUE(engine::WriteFileAtomic(folder / "ads" / "inventory.json", c.inventory));
      // The picture is written in every case that has a server, so the missing-picture case fails
      // because its inventory names another file.
      ASSERT_TRUE(engine::WriteFileAtomic(folder / "ads" / "p" / "i.svg", std::string(kPicture)));
    }
    // For the case without a server the address is a subfolder that is never created.
    Configure(c.settings, engine::FileUrl(folder / (c.inventory.empty() ? "none" : "")));
    network.LoadInterstitial();
    ASSERT_TRUE(RunUntil("load failed"));
    // A load answers once: a failure must not be reported at several steps.
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_NE(log.lastError.find(c.error), std::string::npos) << log.lastError;
    EXPECT_FALSE(network.IsInterstitialReady());
  }
  // The picture arrives but cannot be kept: a file stands where the cache folder goes.
  log.events.clear();
  const std::filesystem::path cache = platform::ads::AdLoad::CacheDir();
  // The folder has to go before a plain file can take its name. With that file in place the cache
  // folder cannot be created, so the failure comes from storing the picture and not from fetching
  // it.
  std::filesystem::remove_all(cache);
  ASSERT_TRUE(engine::WriteFileAtomic(cache, std::string("not a folder")));
  Configure({});
  network.LoadInterstitial();
  ASSERT_TRUE(RunUntil("load failed"));
  EXPECT_NE(log.lastError.find("could not be kept"), std::string::npos) << log.lastError;
  // With the folder back, the load is ready once the picture is on the disk.
  std::filesystem::remove(cache);
  log.events.clear();
  network.LoadInterstitial();
  ASSERT_TRUE(RunUntil("ready"));
  // The cached name is the creative's path with its slashes turned into underscores: `ads/p/i.svg`
  // becomes `ads_p_i.svg`.
  EXPECT_TRUE(std::filesystem::is_regular_file(cache / "ads_p_i.svg"));
}

TEST_F(AdNetworkTest, OfflineEveryLoadFails) {
  // Replaces the fixture's override. The server folder is still readable, so the failure can come
  // only from the offline check.
  engine::Reachability::SetOverride(false);
  ASSERT_TRUE(network.Init("key", AdUnit::Interstitial));
  network.LoadInterstitial();
  ASSERT_TRUE(RunUntil("load failed"));
  EXPECT_EQ(log.lastError, "the device is offline");
}

TEST_F(AdNetworkTest, AServerErrorOverHttpIsALoadFailure) {
  testing_support::LocalHttpServer http;
  http.Routes().Get("/ads/inventory.json", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  ASSERT_TRUE(http.Start());
  Configure({}, http.Url(""));
  ASSERT_TRUE(network.Init("key", AdUnit::Interstitial));
  network.LoadInterstitial();
  ASSERT_TRUE(RunUntil("load failed"));
  // The status code has to be part of the description, so that a server's error can be told from a
  // server that did not answer.
  EXPECT_NE(log.lastError.find("500"), std::string::npos) << log.lastError;
}

TEST_F(AdNetworkTest, SilentLoadsNeverAnswerAndShowFailuresFailShows) {
  Configure({.silent = true});
  ASSERT_TRUE(network.Init("key", AdUnit::Interstitial));
  ASSERT_TRUE(network.Init("key", AdUnit::RewardedVideo));
  network.LoadInterstitial();
  // No answer means no failure either: three seconds pass without a single event, which is what a
  // caller with a timeout of its own has to cope with.
  app.RunSeconds(3);
  EXPECT_TRUE(log.events.empty());

  // A show-fail of 1 makes the show fail although the load succeeded. The interstitial has to be
  // loaded anew, since the silent load never answered.
  Configure({.showFail = 1});
  network.LoadInterstitial();
  ASSERT_TRUE(RunUntil("ready"));
  network.ShowInterstitial();
  app.RunFrames(1);
  EXPECT_EQ(log.events.back(), "show failed");
  EXPECT_EQ(network.Shown(), nullptr);
  network.ShowRewardedVideo();  // none loaded (the unit started silent)
  app.RunFrames(1);
  EXPECT_EQ(log.events.back(), "video show failed");
}

TEST_F(AdNetworkTest, UnitsNeedAnAppKeyAndBannersShowAtTheirEdge) {
  EXPECT_FALSE(network.Init("", AdUnit::Interstitial));
  // Loading on a unit that was not initialised answers with a failure event, so a waiting caller
  // is not left without a reply.
  network.LoadInterstitial();
  app.RunFrames(1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"load failed"}));
  ASSERT_TRUE(network.Init("key", AdUnit::Banner));
  network.LoadBanner({.width = 350, .height = 100}, platform::ads::BannerPosition::Top, "");
  ASSERT_TRUE(RunUntil("banner loaded"));
  engine::GameObject* banner = app.World().Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  const engine::CanvasRect strip = engine::RectTransform::Of(*banner->FindChild("Strip")).CanvasRectangle();
  // The strip sits at 0, the top edge, and has the width asked for, not that of the screen.
  EXPECT_FLOAT_EQ(strip.y, 0);
  EXPECT_FLOAT_EQ(strip.width, 350);
  network.HideBanner();
  // The frame gives the hidden banner's object the chance to leave the world before it is looked
  // up.
  app.RunFrames(1);
  EXPECT_EQ(app.World().Find("AdBanner"), nullptr);
}

TEST_F(AdNetworkTest, TheBuiltAdServerServesAVideoWithItsSong) {
  // Uses the folder that the content builder wrote, whose path is supplied by the build, in place
  // of the fixture's own inventory.
  Configure({}, engine::FileUrl(NETSWISH_CONTENT_SERVER_DIR));
  ASSERT_TRUE(network.Init("key", AdUnit::RewardedVideo));
  // Allows 20 seconds in place of the usual 5, as this creative brings its song along.
  ASSERT_TRUE(RunUntil("available", 20));
  network.ShowRewardedVideo();
  app.RunFrames(1);
  ASSERT_NE(network.Shown(), nullptr);
  // The countdown starts from the built creative's own duration, so a change of that length in the
  // content must be followed here.
  EXPECT_EQ(Text("Card/Countdown"), "Reward in 15");
  EXPECT_NE(Text("Card/Title"), "");
}

}  // namespace
