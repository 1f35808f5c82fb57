// Service start-up: the build settings, Firebase's start with the remote configuration
// fetched from a real HTTP server, attribution 0.1 s later, push messages, the hand-over to
// the main thread, and every way the start-up can fall short.
#include "services/GameInitialManager.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "services/AnalyticService.h"
#include "services/AppsFlyerService.h"
#include "tests/unit/services/ServicesFixture.h"
#include "services/UserPropertiesTracker.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/LocalHttpServer.h"

namespace {

using Orbrook::Utils::DoOnMainThread;
using Orbrook::Utils::InitialSettingData;

// The test on attribution looks for "secret-dev-key" in the log and expects no hit, so the key
// here and the text searched there must stay the same. enable_log_analytics is on because several
// tests wait for lines that the settings can silence.
constexpr const char* kSettings =
    R"({"ironsrc_android_key": "ad-key", "appsflyer_dev_key": "secret-dev-key", "enable_log_analytics": true})";

// The fixture's constructor provides services with an empty base URL, so a test that needs the
// server calls MakeServices with one of its prefixes first and Build second. The prefix picks how
// the server behaves: /ok, /slow, /missing or /busy. Nothing starts until the test runs frames.
class ServiceStartupTest : public ServicesFixture {
 protected:
  void SetUp() override {
    httplib::Server& routes = server_.Routes();
    // The three values differ from the defaults, which read "default value", 1 and 2 in the
    // failure tests, so a log line shows at once which source answered.
    routes.Get("/ok/remote-config.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"orb_test_value": "from the server", "default_max_games_between_interstitial_ads": 4,
                          "delay_in_seconds_between_interstitial_ads": 2.5})",
                      "application/json");
    });
    routes.Get("/ok/messages.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"([{"id": "welcome", "notification": {"title": "Hello", "body": "A new song"},
                           "from": "netswish", "link": "https://example.org", "data": {"song": "12"}}])",
                      "application/json");
    });
    routes.Get("/slow/remote-config.json", [this](const httplib::Request&, httplib::Response& res) {
      // Holds the answer back for up to 30 x 10 ms = 300 ms, so that the settings are read before
      // the remote values arrive. The wait is cut into short sleeps that check Stopping(), so a
      // server being shut down need not sit out the full time.
      for (int i = 0; i < 30 && !server_.Stopping(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content(R"({"orb_test_value": "late"})", "application/json");
    });
    routes.Get("/missing/remote-config.json", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    routes.Get("/busy/remote-config.json", [](const httplib::Request&, httplib::Response& res) { res.status = 429; });
    ASSERT_TRUE(server_.Start());
  }

  // The game scene's service objects, with the build settings `settings` (none: nullopt).
  GameInitialManager& Build(std::optional<std::string> settings) {
    // The tracker and the Firebase manager exist before the manager that drives the start-up. The
    // settings are assigned after AddComponent, which works because the manager reads them only
    // once frames run; running a frame inside Build would start it without them.
    app.World().CreateObject("Tracker").AddComponent<UserPropertiesTracker>();
    app.World().CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    AnalyticService::Instance()->isShowDebugLog = false;
    GameInitialManager& manager = app.World().CreateObject("GameInitialManager").AddComponent<GameInitialManager>();
    manager.settingJson = std::move(settings);
    return manager;
  }

  // Searches the whole log since the fixture was made, so a line that is already there counts at
  // once. It gives false after about 5 s, hence the ASSERT_TRUE around the calls.
  bool RunUntilLogged(const std::string& part) {
    return RunUntil([&] { return LogCount(part) > 0; });
  }

  // Position of the first line holding `part` (-1: none).
  int Position(const std::string& part) {
    // Works on a copy taken under the log's lock, because other threads may still add lines during
    // the search.
    const std::vector<std::string> lines = Log();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }

  testing_support::LocalHttpServer server_;
};

TEST_F(ServiceStartupTest, ANormalStartFetchesActivatesAndLogsTheRemoteValues) {
  MakeServices(server_.Url("/ok"));
  Build(kSettings);
  // This line comes at the end of the remote configuration chain, so once it is there the earlier
  // steps have been logged too and their order can be checked without more waiting.
  ASSERT_TRUE(RunUntilLogged("Get Remote Config ==>"));
  EXPECT_EQ(LogCount("warning: Get Remote Config ==>from the server,4,2.5,not setup variable"), 1);
  const char* order[] = {"info: Orbrook InitializeFirebase",
                         "info: RemoteConfig Fetching data...",
                         "info: RemoteConfig configured and ready!",
                         "warning: GameInitialManager->SetDefaultValueForRemoteConfig",
                         ("info: Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase "
                          "Remote Config Here"),
                         "info: RemoteConfig Remote data loaded and ready (last fetch time ",
                         "warning: GameInitialManager->OnRemoteConfigFetchComplete:True"};
  for (std::size_t i = 0; i < std::size(order); ++i) {
    // Position gives -1 for a missing line, and -1 would pass the less-than check below as the
    // earlier of two lines. Presence is therefore checked for each entry first.
    EXPECT_GE(Position(order[i]), 0) << order[i];
    if (i > 0) {
      EXPECT_LT(Position(order[i - 1]), Position(order[i])) << order[i];
    }
  }
  EXPECT_TRUE(FirebaseManager::Instance()->IsFirebaseAnalyticInitSuccess());
  EXPECT_EQ(FirebaseManager::Instance()->dependencyStatus, FirebaseServices::DependencyStatus::Available);
  EXPECT_EQ(FirebaseManager::Instance()->GetIntValueRemoteConfig("default_max_games_between_interstitial_ads"), 4);
  EXPECT_FLOAT_EQ(FirebaseManager::Instance()->GetFloatValueRemoteConfig("delay_in_seconds_between_interstitial_ads"),
                  2.5f);
}

TEST_F(ServiceStartupTest, AttributionStartsAMomentLaterWithoutShowingItsKey) {
  MakeServices(server_.Url("/ok"));
  Build(kSettings);
  // Attribution is due 0.1 s after the start: at 0.05 s it must not have begun, and at 0.05 + 0.1
  // = 0.15 s it must have.
  app.RunSeconds(0.05);
  EXPECT_EQ(LogCount("Appsflyer Init:"), 0);
  app.RunSeconds(0.1);
  EXPECT_LT(Position("warning: GameInitialManager->GameInitialManager:InitialService"), Position("info: Appsflyer Init:"));
  EXPECT_LT(Position("info: Appsflyer Init:"), Position("warning: GameInitialManager->Finish Initilal all third party services"));
  EXPECT_TRUE(AnalyticService::Instance()->IsInitAppFlyerSuccess());
  EXPECT_TRUE(desktop->Attribution().Started());
  EXPECT_EQ(desktop->Attribution().AppId(), "com.netswish.game");
  EXPECT_EQ(desktop->Attribution().ConversionReceiver(), "StartUp");
  const auto rows = EventsOf("appsflyer");
  // An ASSERT, since the rows are indexed below. The launch is recorded before the session, and
  // the session count is sent as the string "1", not as a number.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "app_launch");
  EXPECT_EQ(rows[1].name, "af_open_session");
  EXPECT_EQ(rows[1].params, R"({"af_count":"1"})");
  EXPECT_EQ(LogCount("secret-dev-key"), 0);
}

TEST_F(ServiceStartupTest, WithoutSettingsOnlyFirebaseStartsAndShowLogStaysQuiet) {
  MakeServices(server_.Url("/ok"));
  GameInitialManager& manager = Build(std::nullopt);
  // This line depends on Development's log, which the fixture switches on, and not on the settings
  // being present. That makes it a usable end marker even here.
  ASSERT_TRUE(RunUntilLogged("Get Remote Config ==>"));
  // Runs past the 0.1 s delay of attribution, so that the absence of its line below means it was
  // not started, rather than not started yet.
  app.RunSeconds(0.2);
  EXPECT_TRUE(manager.errorConfig);
  EXPECT_EQ(manager.InitSettingData(), nullptr);
  // Without settings the answer is still true, yet the manager's own lines stay out of the log,
  // because ShowLog also wants a settings object.
  EXPECT_TRUE(manager.IsCanShowLog());
  EXPECT_EQ(LogCount("GameInitialManager->GameInitialManager"), 0);
  EXPECT_EQ(LogCount("Orb Cannot Initial any Service"), 0);  // ShowLog needs settings
  EXPECT_EQ(LogCount("Appsflyer Init:"), 0);
  EXPECT_FALSE(AnalyticService::Instance()->IsInitAppFlyerSuccess());
  EXPECT_EQ(LogCount("Orbrook InitializeFirebase"), 1);
}

TEST_F(ServiceStartupTest, UnreadableSettingsAreAnErrorAndStartNoService) {
  // Valid JSON with a number where a string belongs. The parse error ends up in the log with the
  // name of the key, and errorConfig is set just as it is for absent settings.
  GameInitialManager& manager = Build(R"({"ironsrc_android_key": 42})");
  app.RunSeconds(0.2);
  EXPECT_TRUE(manager.errorConfig);
  EXPECT_EQ(LogCount("error: Orb GameInitialManager Exception:\"ironsrc_android_key\" must be a string"), 1);
  EXPECT_EQ(LogCount("Appsflyer Init:"), 0);
}

TEST_F(ServiceStartupTest, ANotFoundFileCompletesAsAFailureAndTheDefaultsAnswer) {
  MakeServices(server_.Url("/missing"));
  Build(kSettings);
  ASSERT_TRUE(RunUntilLogged("Get Remote Config ==>"));
  EXPECT_EQ(LogCount("info: RemoteConfig Fetch failed for unknown reason"), 1);
  // True here means that the fetch ran to its end, not that new values came. A 404 is a completed
  // fetch with a failed status, so the callback says True while the values logged below are the
  // defaults 1 and 2.
  EXPECT_EQ(LogCount("GameInitialManager->OnRemoteConfigFetchComplete:True"), 1);
  EXPECT_EQ(LogCount("warning: Get Remote Config ==>default value,1,2,not setup variable"), 1);
}

TEST_F(ServiceStartupTest, AThrottledFetchSaysUntilWhen) {
  MakeServices(server_.Url("/busy"));
  Build(kSettings);
  ASSERT_TRUE(RunUntilLogged("Get Remote Config ==>"));
  // Only the beginning of the time is matched, since the rest depends on when the test runs. Like
  // the 404, a 429 counts as a completed fetch and the callback says True.
  EXPECT_EQ(LogCount("info: RemoteConfig Fetch throttled until 20"), 1);
  EXPECT_EQ(LogCount("GameInitialManager->OnRemoteConfigFetchComplete:True"), 1);
}

TEST_F(ServiceStartupTest, AServerThatIsDownIsAFetchErrorAndTheCallbackSaysFalse) {
  // Nothing listens on this port, so there is no HTTP answer at all. That is what separates this
  // case from the 404 and 429 ones: the fetch itself ends in an error and the callback says False.
  testing_support::ClosedPort down;
  MakeServices(down.Url(""));
  Build(kSettings);
  ASSERT_TRUE(RunUntilLogged("Get Remote Config ==>"));
  EXPECT_EQ(LogCount("info: RemoteConfig Fetch encountered an error."), 1);
  EXPECT_EQ(LogCount("info: Firebase RemoteConfig Fetch Error"), 1);
  EXPECT_EQ(LogCount("GameInitialManager->OnRemoteConfigFetchComplete:False"), 1);
  EXPECT_EQ(LogCount("warning: Get Remote Config ==>default value,1,2,not setup variable"), 1);
}

// A service whose fetch completes while the last fetch status is still pending.
class PendingFirebase : public DesktopFirebaseServices {
 public:
  using DesktopFirebaseServices::DesktopFirebaseServices;
  ~PendingFirebase() override {
    // A std::thread destroyed while still joinable ends the process, so each one is joined before
    // the vector goes. This also keeps a callback from running after the object's own members are
    // gone.
    for (std::thread& t : threads_) t.join();
  }
  void FetchAsync(double, std::function<void(platform::FetchOutcome)> onEnd) override {
    // Calls back from another thread, so the manager has to bring the answer over to the main
    // thread itself. The callback is moved into the lambda because the parameter is gone once this
    // function returns.
    threads_.emplace_back([onEnd = std::move(onEnd)] { onEnd(platform::FetchOutcome::Completed); });
  }
  // Contradicts the Completed outcome on purpose: the manager asks for this status after the
  // callback and has to cope with Pending.
  [[nodiscard]] platform::RemoteConfigInfo Info() const override {
    return platform::RemoteConfigInfo{.lastFetchStatus = platform::LastFetchStatus::Pending};
  }

 private:
  std::vector<std::thread> threads_;
};

TEST_F(ServiceStartupTest, AFetchCompletedWhileStillPendingSaysSoAndTheCallbackSaysTrue) {
  // Takes the place of the Firebase service that the fixture provided, on top of the same desktop
  // services. It comes before Build so that the manager finds this one when it starts.
  app.World().Services().Emplace<FirebaseServices, PendingFirebase>(*desktop);
  Build(kSettings);
  ASSERT_TRUE(RunUntilLogged("Get Remote Config ==>"));
  EXPECT_EQ(LogCount("info: RemoteConfig Latest Fetch call still pending."), 1);
  EXPECT_EQ(LogCount("GameInitialManager->OnRemoteConfigFetchComplete:True"), 1);
  // With a pending status the remote data is not reported as loaded, though the callback still
  // says True and the values are still logged.
  EXPECT_EQ(LogCount("RemoteConfig Remote data loaded"), 0);
}

TEST_F(ServiceStartupTest, UnresolvedDependenciesStartNoFirebaseModule) {
  // Makes the dependency check fail, which is the gate in front of analytics and remote
  // configuration. It must be set before frames run, as the check is part of the start.
  desktop->Dependencies().ForceAnswer(false);
  Build(kSettings);
  ASSERT_TRUE(RunUntilLogged("Could not resolve all Firebase dependencies: UnavailableOther"));
  // Leaves time for two things: the modules that should stay off would have logged by now, and
  // attribution, due after 0.1 s, has had its turn.
  app.RunSeconds(0.5);
  EXPECT_EQ(FirebaseManager::Instance()->dependencyStatus, FirebaseServices::DependencyStatus::UnavailableOther);
  EXPECT_FALSE(FirebaseManager::Instance()->IsFirebaseAnalyticInitSuccess());
  EXPECT_EQ(LogCount("Orbrook InitializeFirebase"), 0);
  EXPECT_EQ(LogCount("SetDefaultValueForRemoteConfig"), 0);
  EXPECT_EQ(LogCount("RemoteConfig Fetching data..."), 0);
  EXPECT_EQ(LogCount("Appsflyer Init:"), 1);  // the rest of the start-up goes on
}

TEST_F(ServiceStartupTest, TheSettingsCanSilenceTheDevelopmentLogAndTheStartUpLines) {
  // The values arrive after the start-up has read the settings.
  MakeServices(server_.Url("/slow"));
  GameInitialManager& manager = Build(R"({"enable_log_analytics": false})");
  // Neither of these two lines is silenced by the settings, so they can serve as markers. Both are
  // awaited because attribution and the fetch run independently; the extra 0.1 s then lets any
  // line that should have been silenced show up before the counts of 0.
  ASSERT_TRUE(RunUntilLogged("Appsflyer Init:"));
  ASSERT_TRUE(RunUntilLogged("RemoteConfig Remote data loaded"));
  app.RunSeconds(0.1);
  EXPECT_FALSE(manager.IsCanShowLog());
  // This flag is static and outlives the test. The fixture sets it back to true in its constructor
  // and destructor, so the next test has its log again.
  EXPECT_FALSE(Development::isActiveLog);
  EXPECT_EQ(LogCount("GameInitialManager->GameInitialManager:InitialService"), 0);
  EXPECT_EQ(LogCount("Get Remote Config ==>"), 0);
}

TEST_F(ServiceStartupTest, PushMessagesAndTheTokenAreLoggedWithoutTheToken) {
  MakeServices(server_.Url("/ok"));
  Build(kSettings);
  // The data entry is the last line of the message, so waiting for it means the title and the
  // lines between are there as well.
  ASSERT_TRUE(RunUntilLogged("  song: 12"));
  const std::vector<std::string> expected{"info: title: Hello", "info: body: A new song", "info: from: netswish",
                                          "info: link: https://example.org", "info: data:", "info:   song: 12"};
  const int first = Position("info: title: Hello");
  ASSERT_GE(first, 0);
  const std::vector<std::string> lines = Log();
  // Compares whole lines at consecutive positions: the message has to come out as one block, with
  // no other line in between.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[first + i], expected[i]);
  EXPECT_EQ(LogCount("info: Firebase Received Registration Token: "), 1);
  // The label of the token line is logged once, but the token's value must not appear in any line.
  EXPECT_EQ(LogCount(desktop->Messaging().Token()), 0);
}

TEST_F(ServiceStartupTest, FirebaseAnswersReachTheGameOnTheMainThread) {
  MakeServices(server_.Url("/ok"));
  const std::thread::id main = std::this_thread::get_id();
  // Atomic because a callback on the wrong thread is exactly what this test would catch, and plain
  // variables would then be a data race.
  std::atomic<int> calls = 0;
  std::atomic<bool> onMain = true;
  const auto note = [&](bool) {
    ++calls;
    onMain = onMain && std::this_thread::get_id() == main;
  };
  // The handlers are registered before Build, so neither answer can be missed. One call is
  // expected from the dependency check and one from the fetch, which makes the 2 awaited below.
  const int dependency = FirebaseManager::AddCheckFirebaseDependencyFinish(note);
  const int fetch = FirebaseManager::AddRemoteConfigFetchComplete(note);
  Build(kSettings);
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  EXPECT_TRUE(onMain);
  // The handler lists are static, while the handlers refer to local variables of this test. Left
  // registered, they would be called by a later test after those variables are gone.
  FirebaseManager::RemoveCheckFirebaseDependencyFinish(dependency);
  FirebaseManager::RemoveRemoteConfigFetchComplete(fetch);
}

TEST_F(ServiceStartupTest, ShowGMShowsAndHidesTheConsoleObjectWhichStartsHidden) {
  engine::GameObject& console = app.World().CreateObject("Console");
  GameInitialManager& manager = Build(kSettings);
  // Set before the first frame, because the start-up is what hides the object.
  manager.gmCommand = &console;
  app.RunFrames(1);
  EXPECT_FALSE(console.ActiveSelf());
  manager.ShowGM(true);
  EXPECT_TRUE(console.ActiveSelf());
  manager.ShowGM(false);
  EXPECT_FALSE(console.ActiveSelf());
}

TEST(DoOnMainThread, TasksFromAnyThreadRunOnTheMainThreadInTheOrderQueued) {
  std::vector<int> order;
  std::atomic<bool> wrongThread = false;
  const std::thread::id main = std::this_thread::get_id();
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i) {
      // i is captured by value, since the loop has moved on by the time the task runs. order needs
      // no lock: the worker only queues, and the tasks that write to it run on the main thread.
      DoOnMainThread::QueueOnMainThread([&, i] {
        wrongThread = wrongThread || std::this_thread::get_id() != main;
        order.push_back(i);
        // A task may queue another; it runs in the same pass, after the ones before it.
        if (i == 99) DoOnMainThread::QueueOnMainThread([&] { order.push_back(100); });
      });
    }
  });
  // Joining first means all 100 tasks are queued before the single pass below. Task 99 adds one
  // more during that pass, which gives 101 entries, 0 to 100, and leaves nothing pending.
  worker.join();
  DoOnMainThread::RunQueued();
  ASSERT_EQ(order.size(), 101u);
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
  EXPECT_FALSE(wrongThread);
  EXPECT_EQ(DoOnMainThread::Pending(), 0u);
}

TEST(InitialSettingData, MissingKeysTakeTheirDefaultsAndAWrongTypeRejectsTheText) {
  std::string error;
  // An empty object is valid: strings become empty and the switches checked here default to on.
  const auto empty = InitialSettingData::Parse("{}", error);
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->ironsrc_android_key, "");
  EXPECT_TRUE(empty->is_banner_active);
  EXPECT_TRUE(empty->is_intertitial_reward_active);
  EXPECT_TRUE(empty->enable_appsflyer);
  EXPECT_TRUE(empty->enable_log_analytics);
  EXPECT_EQ(empty->analytics_url, "");

  // The key "unknown" holds an array and is still accepted, so extra keys are ignored whatever
  // their type.
  const auto full = InitialSettingData::Parse(
      R"({"ironsrc_android_key": "a", "is_banner_active": false, "appsflyer_dev_key": "b",
          "enable_log_analytics": false, "analytics_url": "http://127.0.0.1:9/collect", "unknown": [1]})",
      error);
  ASSERT_TRUE(full);
  EXPECT_EQ(full->ironsrc_android_key, "a");
  EXPECT_FALSE(full->is_banner_active);
  EXPECT_EQ(full->appsflyer_dev_key, "b");
  EXPECT_FALSE(full->enable_log_analytics);
  EXPECT_EQ(full->analytics_url, "http://127.0.0.1:9/collect");

  for (const char* bad : {"", "not json", "[]", "null", R"({"is_banner_active": "yes"})", R"({"appsflyer_dev_key": 1})"}) {
    SCOPED_TRACE(bad);
    // Cleared for each text, so a message left from the one before cannot satisfy the check that
    // this text has its own.
    error.clear();
    EXPECT_FALSE(InitialSettingData::Parse(bad, error));
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
