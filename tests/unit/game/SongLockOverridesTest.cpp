/*
 * Drives the start-up check of the song locks through a whole scene and also calls the override
 * functions directly. The fixture feeds the scene a request that the test finishes by hand; after
 * enough frames for the main screen to open, the tests compare the lock table, the settings store,
 * the log and the recorded hook calls. The first-launch flag, the reachability override and the
 * lock table are static, so values set in one run can reach the next.
 */
#include <gtest/gtest.h>

#include "game/SongLockOverrides.h"
#include "tests/unit/game/SceneFixture.h"
#include "tests/unit/game/ScriptedRequests.h"

namespace {

// A request the test completes by hand.
class FakeRequest : public RemoteRequest {
 public:
  // The test keeps a shared pointer to the request, so it can set these fields while the scene is
  // waiting and still read `released` afterwards.
  bool done = false;
  bool failed = false;
  std::string body;
  std::string why;
  bool released = false;
  bool isDone() const override { return done; }
  bool isError() const override { return failed; }
  std::string error() const override { return why; }
  // Reports a quarter until the request is done, so the progress can reach 1 only after an answer.
  float progress() const override { return done ? 1.f : 0.25f; }
  std::string text() const override { return body; }
  void Release() override { released = true; }
};

class SongLockCheckTest : public SceneFixture {
 protected:
  SongLockCheckTest() {
    // The check clears this static flag, so without the reset an earlier test could make the next
    // one skip its download.
    GameControl::firstOpen = true;
    engine::Reachability::SetOverride(true);
    GameData::SetContentBaseUrl("https://content.example/base/");
    // Reads `request` when the scene asks, not when the lambda is made, so a test may put a new
    // request in place before RunCheck.
    requests.answer = [this](const std::string& url) {
      urls.push_back(url);
      return request;
    };
  }
  // Starts the scene, lets the request answer after a few frames, and runs until the main
  // screen is open.
  GameControl& RunCheck(bool answer = true) {
    GameControl& control = Build(true);
    // Provided before the first frame runs, so the request source is there when the scene starts
    // its check.
    app.World().Services().Provide<RemoteRequestSource>(requests);
    // Lets three frames pass with the request pending, so the scene has to wait for its answer.
    app.RunFrames(3);
    if (answer) request->done = true;
    // Longer than the three seconds the check waits, so a request left unanswered has also been
    // given up by the time this returns.
    app.RunSeconds(5);
    return control;
  }

  std::shared_ptr<FakeRequest> request = std::make_shared<FakeRequest>();
  std::vector<std::string> urls;
  ScriptedRequests requests;
};

TEST_F(SongLockCheckTest, DownloadedOverridesApplyAndAreRemembered) {
  // Of the four entries only the first has an effect: the second repeats the built-in value of
  // song 3, and positions 46 and -1 are outside the song list.
  request->body = R"([{"name":"song five","pos":5,"lockby":-1},{"name":"same","pos":3,"lockby":3},)"
                  R"({"name":"out","pos":46,"lockby":0},{"name":"neg","pos":-1,"lockby":0}])";
  RunCheck();
  EXPECT_EQ(urls, (std::vector<std::string>{"https://content.example/base/hoopwave/netswish.json"}));
  EXPECT_FALSE(GameControl::firstOpen);
  EXPECT_EQ(GameData::LockBy[5], -1);
  // The fallback of 99 differs from the override, so a missing key cannot pass for a stored -1.
  EXPECT_EQ(Store().GetInt("locky_5", 99), -1);
  EXPECT_FALSE(Store().HasKey("locky_3"));  // listed at its built-in value: nothing stored
  EXPECT_EQ(LogCount("Ereka!!!!!!!!!! song five"), 1);
  // Counts the line for whatever name follows, which shows that no entry but "song five" was
  // reported as a change.
  EXPECT_EQ(LogCount("Ereka!!!!!!!!!! "), 1);
  EXPECT_TRUE(request->released);
  EXPECT_TRUE(hooks.Has("Show Main init"));
  EXPECT_FLOAT_EQ(hooks.lastProgress, 1);
  EXPECT_EQ(hooks.Count("WaitingHide"), 1);

  // A new process: the same override again is applied in memory, with no store write or log.
  Restart();
  // Clears the lines of the first run and the restart, so the count below covers the second run
  // alone.
  log.clear();
  Store().SetInt("locky_5", -1);  // as remembered
  RunCheck();
  EXPECT_EQ(GameData::LockBy[5], -1);
  EXPECT_EQ(LogCount("Ereka"), 0);
}

TEST_F(SongLockCheckTest, LockValuesOutOfRangeAreLeftOutDownloadedOrRemembered) {
  // The largest int and -5 are refused, while 3600 in the same file is applied: one bad entry does
  // not cost the others. The -1 in the other tests shows that not every negative value is out of
  // range.
  request->body = R"([{"name":"huge","pos":5,"lockby":2147483647},{"name":"neg","pos":6,"lockby":-5},)"
                  R"({"name":"fine","pos":7,"lockby":3600}])";
  Store().SetInt("locky_9", -1000);
  RunCheck();
  // A refused entry leaves the built-in value in place and, as checked below, stores nothing that
  // a later start would read back.
  EXPECT_EQ(GameData::LockBy[5], GameData::BuiltInLockBy()[5]);
  EXPECT_EQ(GameData::LockBy[6], GameData::BuiltInLockBy()[6]);
  EXPECT_EQ(GameData::LockBy[7], 3600);
  EXPECT_FALSE(Store().HasKey("locky_5"));
  EXPECT_EQ(LogCount("entry 0 has lockby 2147483647, not a lock; left out"), 1);
  EXPECT_EQ(LogCount("entry 1 has lockby -5, not a lock; left out"), 1);

  // Called directly because the successful download does not read the remembered values; the count
  // of 1 below would be 2 if it did.
  SongLockOverrides::ApplyRemembered();
  EXPECT_EQ(GameData::LockBy[9], GameData::BuiltInLockBy()[9]);
  EXPECT_EQ(LogCount("the remembered locky_9 = -1000 is not a lock; ignored"), 1);
}

TEST_F(SongLockCheckTest, TheAnswerIsLoggedEscapedAndCut) {
  // A name that would colour the terminal and start a forged line, then a megabyte of
  // JSON white space.
  request->body = R"([{"name":"x\u001b[31m\n[error] forged","pos":5,"lockby":-1}])" "\r\n" + std::string(1 << 20, ' ');
  RunCheck();
  EXPECT_EQ(GameData::LockBy[5], -1);
  for (const std::string& line : log) {
    // Every log line must be free of real line breaks and escape characters, wherever its text
    // came from.
    EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos) << line.substr(0, 200);
    EXPECT_LT(line.size(), 5000u);
  }
  // The body is logged as received, so the JSON escapes inside the name appear as they were
  // written, and the real line break after the array is shown as \r\n.
  EXPECT_EQ(LogCount(R"(info: /netswish.json:[{"name":"x\u001b[31m\n[error] forged","pos":5,"lockby":-1}]\r\n )"), 1);
  // The line is cut, but the size it gives is that of the whole body.
  EXPECT_EQ(LogCount(engine::Concat("(cut; ", request->body.size(), " bytes in all)")), 1);
  // Here the name has been parsed, so it holds a real escape character and line break, which the
  // log must write as \x1b and \n.
  EXPECT_EQ(LogCount(R"(Ereka!!!!!!!!!! x\x1b[31m\n[error] forged)"), 1);
}

TEST_F(SongLockCheckTest, ErrorAnswersAndUnusableFilesApplyTheRememberedOverrides) {
  struct Case {
    bool failed;
    const char* body;
    const char* logged;
  };
  // One failed request and three bodies that arrive but cannot be used: no JSON, an object where
  // an array belongs, and a position given as a string. Each must log its own reason.
  for (const Case& c : {Case{true, "", "Error .. HTTP 404"}, Case{false, "<html>oops</html>", "not valid JSON"},
                        Case{false, R"({"pos":5,"lockby":-1})", "not a JSON array"},
                        Case{false, R"([{"pos":"5","lockby":-1}])", "entry 0 is not an object"}}) {
    SCOPED_TRACE(c.body);
    Restart();
    log.clear();
    Store().SetInt("locky_8", -1);  // remembered from an earlier download; built in: 5 stars
    // A new request for each round, because the previous one is already done and released.
    request = std::make_shared<FakeRequest>();
    request->failed = c.failed;
    request->why = "HTTP 404";
    request->body = c.body;
    RunCheck();
    EXPECT_EQ(GameData::LockBy[8], -1);
    // The remembered -1 not only lands in the table but turns song 8 into one unlocked by ads.
    EXPECT_EQ(GameData::GetUnlockType(8), UnlockType::Ads);
    EXPECT_EQ(LogCount(c.logged), 1);
    EXPECT_TRUE(hooks.Has("Show Main init"));
  }
}

TEST_F(SongLockCheckTest, NoAnswerWithinThreeSecondsAppliesNothing) {
  Store().SetInt("locky_8", -1);
  RunCheck(/*answer=*/false);
  // The remembered -1 is in the store, yet song 8 keeps its built-in 5: unlike an error answer,
  // silence does not bring the remembered overrides back.
  EXPECT_EQ(GameData::LockBy[8], 5);
  EXPECT_EQ(LogCount("error: Download fail ::: netswish.json"), 1);
  // A request that is given up must be released too, not just one that has answered.
  EXPECT_TRUE(request->released);
  EXPECT_TRUE(hooks.Has("Show Main init"));
}

TEST_F(SongLockCheckTest, OfflineOrSecondStartSkipsTheCheck) {
  engine::Reachability::SetOverride(false);
  Store().SetInt("locky_8", -1);
  RunCheck();
  EXPECT_TRUE(urls.empty());
  // Offline, the remembered value is not applied either, so the built-in 5 stays.
  EXPECT_EQ(GameData::LockBy[8], 5);

  engine::Reachability::SetOverride(true);
  GameControl::firstOpen = false;  // checked earlier in this process
  // Removes the first scene's GameControl and runs a frame before RunCheck builds another one in
  // the same world.
  engine::Destroy(GameControl::Instance()->GetGameObject());
  app.RunFrames(1);
  RunCheck();
  // The list is not cleared between the two runs, so this covers both the offline start and the
  // second one.
  EXPECT_TRUE(urls.empty());
}

TEST(SongLockOverrides, UnlockedSongStaysUnlockedWhateverTheOverride) {
  testing_support::HeadlessApp app;
  // Run before the overrides are applied, because the last check reads userData.
  GameData::Load();
  ClassLockByParent overrides;
  std::string why;
  ASSERT_TRUE(SongLockOverrides::Parse(R"([{"name":"x","pos":0,"lockby":9}])", overrides, why));
  SongLockOverrides::Apply(overrides);
  // The override does reach the table; song 0 stays open because CheckUnlock still answers 0 for
  // it.
  EXPECT_EQ(GameData::LockBy[0], 9);
  EXPECT_EQ(GameData::userData->CheckUnlock(0), 0);
}

}  // namespace
