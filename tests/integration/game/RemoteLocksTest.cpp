// The remote song-lock check against a real HTTP server on 127.0.0.1.
#include <atomic>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "tests/integration/game/GameLaunch.h"
#include "tests/support/LocalHttpServer.h"

namespace {

enum class Answer { Good, BuiltIn, NotFound, Silent, Garbage, Huge };

class RemoteLocks : public GameLaunch {
 protected:
  RemoteLocks() {
    server.Routes().Get("/hoopwave/netswish.json", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      switch (answer.load()) {
        case Answer::Good:
          res.set_content(R"([{"name":"five by video","pos":5,"lockby":-1},{"name":"nine free","pos":9,"lockby":0}])",
                          "application/json");
          break;
        case Answer::BuiltIn:
          res.set_content(R"([{"name":"as built in","pos":3,"lockby":3}])", "application/json");
          break;
        case Answer::NotFound:
          res.status = 404;
          res.set_content("not here", "text/plain");
          break;
        case Answer::Silent:
          while (!server.Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
          break;
        case Answer::Garbage:
          res.set_content("\x01\x02<not json>", "application/json");
          break;
        case Answer::Huge:
          res.set_content("[" + std::string(RemoteRequest::kMaxBytes + 10, ' ') + "]", "application/json");
          break;
      }
    });
    EXPECT_TRUE(server.Start());
    engine::Reachability::SetOverride(true);
  }

  // A player who has played before, with song 8 remembered as unlocked by video.
  void Remember() {
    engine::SettingsStore store(data / "settings.db");
    store.SetInt("FirstPlay", 1);
    store.SetInt("locky_8", -1);
    ASSERT_TRUE(store.Save());
  }
  void RunCheck(Answer a) {
    answer = a;
    Remember();
    Launch(server.Url(""));
    // Paced so the server has real time to answer; the check itself waits on game time.
    ASSERT_TRUE(RunUntil([&] { return hooks.Has("Show Main init"); }, 1200, std::chrono::milliseconds(3)));
  }
  [[nodiscard]] static int Stored(const std::string& key) { return engine::SettingsStore::Instance().GetInt(key, 99); }

  std::atomic<Answer> answer = Answer::Good;
  std::atomic<int> hits = 0;
  testing_support::LocalHttpServer server;
};

TEST_F(RemoteLocks, GoodFileOverridesAndIsRemembered) {
  RunCheck(Answer::Good);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(GameData::LockBy[5], -1);
  EXPECT_EQ(GameData::LockBy[9], 0);
  EXPECT_EQ(GameData::LockBy[8], 5);  // the file answered: remembered values are not used
  EXPECT_EQ(Stored("locky_5"), -1);
  EXPECT_EQ(Stored("locky_9"), 0);
  // A song the player has unlocked stays unlocked; a free song is free even though locked before.
  EXPECT_EQ(GameData::userData->CheckUnlock(9), 0);
}

TEST_F(RemoteLocks, ListedSongAtItsBuiltInValueChangesNothing) {
  RunCheck(Answer::BuiltIn);
  EXPECT_EQ(GameData::LockBy, GameData::BuiltInLockBy());
  EXPECT_FALSE(engine::SettingsStore::Instance().HasKey("locky_3"));
}

TEST_F(RemoteLocks, ErrorsAndUnusableAnswersApplyTheRememberedOverrides) {
  for (Answer a : {Answer::NotFound, Answer::Garbage, Answer::Huge}) {
    SCOPED_TRACE(static_cast<int>(a));
    RunCheck(a);
    EXPECT_EQ(GameData::LockBy[8], -1);
    EXPECT_EQ(Stored("locky_8"), -1);  // and the remembered value is kept
  }
}

TEST_F(RemoteLocks, ServerDownAppliesTheRememberedOverrides) {
  std::string closed;
  {
    testing_support::LocalHttpServer gone;
    ASSERT_TRUE(gone.Start());
    closed = gone.Url("");
  }
  Remember();
  Launch(closed);
  ASSERT_TRUE(RunUntil([&] { return hooks.Has("Show Main init"); }, 1200, std::chrono::milliseconds(3)));
  EXPECT_EQ(GameData::LockBy[8], -1);
}

TEST_F(RemoteLocks, NoAnswerWithinThreeSecondsKeepsTheBuiltInTable) {
  RunCheck(Answer::Silent);
  EXPECT_EQ(GameData::LockBy, GameData::BuiltInLockBy());
  EXPECT_EQ(Stored("locky_8"), -1);
}

}  // namespace
