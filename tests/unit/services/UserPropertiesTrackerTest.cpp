// The user-property counters: published under their property names, kept in the settings
// store across runs, and the time in the foreground added up from resumes to pauses.
#include "services/UserPropertiesTracker.h"

#include "tests/unit/services/ServicesFixture.h"

namespace {

class UserPropertiesTrackerTest : public ServicesFixture {
 protected:
  UserPropertiesTrackerTest() { tracker = MakeTracker(); }
  // The quit adds the foreground time on this fixture's clock, so it comes while the clock is here.
  ~UserPropertiesTrackerTest() override { app.App().Shutdown(); }

  UserPropertiesTracker* MakeTracker() {
    auto& made = app.World().CreateObject("Tracker").AddComponent<UserPropertiesTracker>();
    made.SetClock([this] { return now; });
    return &made;
  }

  // The user properties published, as name = value, in order.
  std::vector<std::string> Published() {
    std::vector<std::string> published;
    for (const auto& row : Events("firebase")) {
      if (row.kind == "user_property") published.push_back(row.name + " = " + Params(row)["value"].get<std::string>());
    }
    return published;
  }

  double now = 0;
  UserPropertiesTracker* tracker = nullptr;
};

TEST_F(UserPropertiesTrackerTest, CountersPublishTheirNewValueAndKeepIt) {
  tracker->AddInterstitialShowCount();
  EXPECT_EQ(Published(), std::vector<std::string>{"fullads_show = 1"});
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("fullads_show"), 1);
  tracker->AddInterstitialShowCount();
  tracker->AddRewardVideoFinishCount();
  tracker->AddBannerAdsClickCount();
  EXPECT_EQ(Published(), (std::vector<std::string>{"fullads_show = 1", "fullads_show = 2", "videoads_finish = 1",
                                                   "bannerads_click = 1"}));
  // An alias publishes the property it stands for, and keeps its own count.
  tracker->AddSownCount();
  EXPECT_EQ(Published().back(), "play_time = 1");
  EXPECT_EQ(engine::SettingsStore::Instance().GetInt("sown"), 1);
  EXPECT_TRUE(tracker->SetProperty("sown", 5));
  EXPECT_EQ(Published().back(), "play_time = 5");
  EXPECT_TRUE(tracker->SetProperty("uid", "ad-id-1"));
  EXPECT_EQ(Published().back(), "uid = ad-id-1");
}

TEST_F(UserPropertiesTrackerTest, AKeyThatIsNotTrackedIsReportedAndIgnored) {
  EXPECT_FALSE(tracker->SetProperty("coins", 3));
  EXPECT_EQ(LogCount("error: Tracker you are not init for this key, and it not be tracked!"), 1);
  EXPECT_TRUE(Published().empty());
}

TEST_F(UserPropertiesTrackerTest, ForegroundTimeRunsFromAResumeToThePause) {
  // A pause with no foreground start recorded adds nothing and starts counting from then.
  tracker->curTotalTime.reset();
  now = 5;
  app.App().SetApplicationPaused(true);
  EXPECT_EQ(Published(), std::vector<std::string>{"total_time = 0"});
  EXPECT_EQ(tracker->curTotalTime, 5);

  now = 10;
  app.App().SetApplicationPaused(false);
  now = 100;
  app.App().SetApplicationPaused(true);
  EXPECT_EQ(Published().back(), "total_time = 90");
  EXPECT_FLOAT_EQ(engine::SettingsStore::Instance().GetFloat("total_time"), 90);
}

TEST_F(UserPropertiesTrackerTest, TheFirstForegroundPeriodCountsFromTheStartAndEndsAtTheQuit) {
  now = 30;
  app.App().Shutdown();
  EXPECT_EQ(Published().back(), "total_time = 30");
}

TEST_F(UserPropertiesTrackerTest, QuittingFromTheBackgroundAddsNothing) {
  now = 20;
  app.App().SetApplicationPaused(true);
  now = 500;
  app.App().Shutdown();
  EXPECT_EQ(Published(), std::vector<std::string>{"total_time = 20"});
}

TEST_F(UserPropertiesTrackerTest, PlayTimeIsAddedWhenASongEnds) {
  tracker->AddSongStart();
  tracker->AddPlayTimePass(12.5f);
  tracker->AddSongEnd();
  EXPECT_EQ(Published(), (std::vector<std::string>{"song_start = 1", "song_end = 1", "play_time = 12.5"}));
  EXPECT_EQ(tracker->playTimePassed, 12.5f);
}

TEST_F(UserPropertiesTrackerTest, ASecondTrackerGoesAndTheFirstOutlivesTheScene) {
  const engine::Ref<UserPropertiesTracker> second = MakeTracker();
  app.RunFrames(1);
  EXPECT_EQ(UserPropertiesTracker::Instance(), tracker);
  EXPECT_FALSE(second);
  EXPECT_TRUE(tracker->GetGameObject().SurvivesSceneLoad());
}

TEST(UserPropertiesTrackerRestart, CountersContinueFromTheStoredValue) {
  testing_support::TempDir dir;
  for (int run = 1; run <= 2; ++run) {
    testing_support::HeadlessApp app(engine::AppSettings{.dataDir = dir.Path()});
    auto& tracker = app.World().CreateObject("Tracker").AddComponent<UserPropertiesTracker>();
    tracker.AddRewardVideoShowCount();
    EXPECT_EQ(tracker.GetCachedInt("videoads_show"), run);
  }
}

}  // namespace
