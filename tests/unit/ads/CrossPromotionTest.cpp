// Cross promotion over the desktop house-ads plug-in: the activation text and when it is
// sent, the plug-in's event texts turned into completions, and a house ad shown and closed.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "ads/CrossPromotion/IPManager.h"
#include "ads/CrossPromotion/InHouseCrossPromotionHelper.h"
#include "engine/core/Log.h"
#include "engine/net/FileUrl.h"
#include "engine/net/Reachability.h"
#include "engine/scene/World.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/HouseAdsPlugin.h"
#include "tests/support/HeadlessApp.h"

namespace {

using Orbrook::CrossPromotion::InHouseCrossPromotionHelper;
using platform::ads::HouseAdsPlugin;

// Uses the app's real house-ads plug-in, with the three things that depend on the machine
// replaced: the ad server, the advertising id and the local address. Requests go from the helper
// to the plug-in, whose answers come back as event texts that the helper turns into completions.
class CrossPromotionTest : public ::testing::Test {
 protected:
  CrossPromotionTest() {
    engine::Reachability::SetOverride(true);
    // House ads are read from a local folder through a file URL, so no server is needed. It is set
    // before any test initializes the helper.
    plugin.SetServer(engine::FileUrl(NETSWISH_CONTENT_SERVER_DIR));
    helper = &app.World().CreateObject("CrossPromotion").AddComponent<InHouseCrossPromotionHelper>();
    // Reads the member when called, so a test can clear `adsId` after construction and before
    // Initialize.
    helper->advertisingIdSource = [this] { return adsId; };
    helper->localAddress = [this](std::string& error) {
      // A missing address is reported twice over: the empty result stops the activation and
      // `error` carries the text to log.
      if (!address) error = Orbrook::CrossPromotion::IPManager::kNoAddress;
      return address;
    };
    logHook_ = engine::Log::AddHook([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  ~CrossPromotionTest() override {
    // The hook writes to `log`, so it has to go before the members are destroyed.
    engine::Log::RemoveHook(logHook_);
    engine::Reachability::SetOverride(std::nullopt);
  }

  [[nodiscard]] int LogCount(const std::string& text) const {
    int n = 0;
    for (const std::string& line : log) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
  [[nodiscard]] InHouseCrossPromotionHelper::Completion Record(std::vector<bool>& results) {
    // Keeps a reference to `results`, so the vector must live until the request has completed or
    // been replaced.
    return [&results](bool ok) { results.push_back(ok); };
  }

  testing_support::HeadlessApp app;
  // Obtained from `app`, which must therefore be declared first.
  HouseAdsPlugin& plugin = HouseAdsPlugin::Of(app.App());
  InHouseCrossPromotionHelper* helper = nullptr;
  std::string adsId = "4f1c2b3a-0000-4000-8000-000000000001";
  std::optional<std::string> address = "192.168.1.20";
  std::vector<std::string> log;

 private:
  int logHook_ = 0;
};

TEST_F(CrossPromotionTest, ActivatesThePluginWithTheDescriptionOfThisMachineAndNeverLogsTheKey) {
  helper->Initialize();
  app.RunFrames(2);
  EXPECT_TRUE(plugin.Activated());
  EXPECT_TRUE(plugin.Started());
  EXPECT_TRUE(helper->IsAdsProviderInitialized("Crosspromotion"));
  const std::string params = helper->ActivationParams("192.168.1.20");
  std::vector<std::string> fields;
  // Cuts a field at each semicolon and drops whatever follows the last one. The text ends with the
  // address and ";;;", so the address is field 11 and two empty fields, 12 and 13, bring the count
  // to 14.
  for (size_t begin = 0, end; (end = params.find(';', begin)) != std::string::npos; begin = end + 1) {
    fields.push_back(params.substr(begin, end - begin));
  }
  ASSERT_EQ(fields.size(), 14u) << params;
  EXPECT_EQ(fields[0], adsId);
  EXPECT_EQ(fields[1], "com.netswish.game");
  EXPECT_EQ(fields[3], "Net Swish");
  EXPECT_EQ(fields[4], helper->GetSecretKey());
  EXPECT_EQ(fields[5], "True");
  EXPECT_EQ(fields[8], "Desktop");
  EXPECT_EQ(fields[11], "192.168.1.20");
  EXPECT_TRUE(params.ends_with("192.168.1.20;;;"));
  EXPECT_EQ(LogCount("[CrossPromotion: ] params 2 " + adsId + ";com.netswish.game;"), 1);
  // Searching for an empty text matches every line, which would make the count below meaningless.
  ASSERT_FALSE(helper->GetSecretKey().empty());
  EXPECT_EQ(LogCount(helper->GetSecretKey()), 0) << "the secret key is never logged";
}

// Both helpers share the one plug-in, so either could have activated it. The first has an address
// but no id, the second an id but no address, which is why the address error is logged only once.
TEST_F(CrossPromotionTest, WithoutAnAdvertisingIdOrAnAddressNothingReachesThePlugin) {
  adsId.clear();
  helper->Initialize();
  app.RunFrames(2);
  EXPECT_FALSE(plugin.Activated());

  auto& second = app.World().CreateObject("CrossPromotion2").AddComponent<InHouseCrossPromotionHelper>();
  second.advertisingIdSource = [] { return std::string("id"); };
  second.localAddress = [](std::string& error) -> std::optional<std::string> {
    error = Orbrook::CrossPromotion::IPManager::kNoAddress;
    return std::nullopt;
  };
  second.Initialize();
  app.RunFrames(2);
  EXPECT_FALSE(plugin.Activated());
  EXPECT_EQ(LogCount("No network adapters with an IPv4 address in the system!"), 1);
}

TEST_F(CrossPromotionTest, EventTextsCompleteEachRequestOnce) {
  struct Case {
    std::vector<std::string> texts;
    std::vector<bool> interstitial;
    std::vector<bool> video;
    int errorLines;
  };
  // Whichever text finishes a request first decides its result, and a later one adds nothing: a
  // video's end gives true and its close is ignored, while an error followed by a close stays
  // false. An interstitial is completed by its close. The last row holds texts that complete
  // nothing and log no failure, "Cpro_error" among them.
  const Case cases[] = {
      {{"videoads_end", "videoads_close"}, {}, {true}, 0},
      {{"fullads_close", "fullads_end"}, {true}, {}, 0},
      {{"fullads_error: the ad timed out"}, {false}, {}, 1},
      {{"videoads_error no fill", "videoads_close"}, {}, {false}, 1},
      {{"Cpro_loaded", "fullads_show", "fullads_click", "videoads_show", "bannerads_close", "Cpro_error"}, {}, {}, 0},
  };
  for (const Case& c : cases) {
    std::vector<bool> interstitial;
    std::vector<bool> video;
    // Fresh completions for each row, since a finished request does not answer again; the last row
    // leaves both waiting.
    helper->OnIntertitialClosedEvent = Record(interstitial);
    helper->OnRewardVideoClosedEvent = Record(video);
    log.clear();
    for (const std::string& text : c.texts) helper->LogEvent(text);
    EXPECT_EQ(interstitial, c.interstitial) << c.texts.front();
    EXPECT_EQ(video, c.video) << c.texts.front();
    EXPECT_EQ(LogCount("ad request failed to load: "), c.errorLines) << c.texts.front();
  }
  int inits = 0;
  helper->OnIntertitialInitEvent.Add([&inits] { ++inits; });
  helper->OnRewardVideoInitEvent.Add([&inits] { ++inits; });
  helper->LogEvent("fullads_init");
  helper->LogEvent("videoads_init");
  EXPECT_EQ(inits, 2);
}

// The helper does not check for activation itself. The plug-in's refusal comes back as the event
// text "fullads_error", which completes the request with false like any other failed ad.
TEST_F(CrossPromotionTest, AShowBeforeActivationStillAsksThePluginWhichRefusesIt) {
  adsId.clear();  // activation never happens
  helper->Initialize();
  app.RunFrames(2);
  std::vector<bool> results;
  helper->ShowIntertitialAds(Record(results));
  app.RunFrames(1);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(LogCount("ad request failed to load: fullads_error"), 1);
}

TEST_F(CrossPromotionTest, AHouseAdShowsThroughTheOverlayAndCompletesWhenClosed) {
  int ready = 0;
  helper->OnRewardVideoInitEvent.Add([&ready] { ++ready; });
  helper->Initialize();
  // The house ads load on the network thread.
  for (int i = 0; i < 5000 && ready == 0; ++i) {
    // Simulated frames pass almost no real time, so each round also sleeps 500 microseconds for
    // the loading thread. 5000 rounds allow at least 2.5 s before the test gives up.
    app.RunFrames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ASSERT_EQ(ready, 1);
  std::vector<bool> results;
  helper->ShowRewardVideoAds(Record(results));
  app.RunFrames(1);
  engine::GameObject* shown = app.World().Find("AdOverlay");
  ASSERT_NE(shown, nullptr);
  auto* overlay = shown->GetComponent<platform::ads::AdOverlay>();
  ASSERT_EQ(overlay->GetKind(), platform::ads::AdOverlay::Kind::Rewarded);
  // Long enough for the video to reach its end while the overlay is still open, so the completion
  // seen next cannot come from a close.
  app.RunSeconds(15.2);
  EXPECT_EQ(results, std::vector<bool>{true}) << "the end completes the video";
  EXPECT_TRUE(overlay->RequestClose());
  app.RunFrames(2);
  EXPECT_EQ(results, std::vector<bool>{true}) << "the close after the end completes nothing more";
}

}  // namespace
