// The netswish program's analytics: a headless session posted to a collector on 127.0.0.1
// and never twice, the player's three ways of saying no, and `--events`.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/SettingsStore.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/EventStore.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

// Result of one run of the game: its exit code and what it printed. The status stays -1 when the
// pipe can't be opened or the command doesn't exit normally, so it can't be mistaken for a real
// exit code of 0, 1 or 2.
struct GameRun {
  int status = -1;
  std::string out;
};

// The game headless on `data` with `arguments`, in a clean environment of analytics.
GameRun RunGame(const testing_support::TempDir& data, const std::string& arguments, const std::string& environment = "") {
  // `env` drops an inherited DO_NOT_TRACK before it applies `environment`, so a developer's own
  // setting can't switch analytics off, while a test can still pass "DO_NOT_TRACK=1". The shell
  // splits `arguments` into words, and stderr is merged into the captured text.
  const std::string command = "env -u DO_NOT_TRACK " + environment + " '" + NETSWISH_GAME + "' " + arguments +
                              " --log-level quiet --data-dir '" + data.Path().string() + "' 2>&1";
  GameRun run;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe)) run.out += chunk.data();
    // pclose waits for the command to end, so a caller can read the data folder as soon as RunGame
    // returns.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

// The error text is dropped here, so callers have to check the rows themselves, as the
// ASSERT_FALSE on an empty list does.
std::vector<platform::StoredEvent> Stored(const testing_support::TempDir& data) {
  std::string error;
  return platform::EventStore::ReadLast(data / platform::DesktopServices::kEventsFile, 100000, error);
}

// The handler runs on the server's threads while the test body runs on its own, so the received
// keys, the names and the duplicate count are touched under the mutex.
class Collector : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Routes().Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      // Parsing with exceptions off turns bad JSON into a discarded value, which is not an object
      // and so gets a 400 instead of a throw inside the handler.
      const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
      std::lock_guard lock(mutex_);
      if (!body.is_object() || !body["events"].is_array()) {
        res.status = 400;
        return;
      }
      for (const auto& event : body["events"]) {
        // An event is identified by session and id together, for example "abc/3", so equal ids
        // from two runs don't count as duplicates.
        const auto key = event["session"].get<std::string>() + "/" + std::to_string(event["id"].get<long>());
        if (!received_.insert(key).second) ++duplicates_;
        names_.push_back(event["name"].get<std::string>());
      }
      res.status = 200;
    });
    ASSERT_TRUE(server_.Start());
  }

  testing_support::LocalHttpServer server_;
  testing_support::TempDir data_;
  std::mutex mutex_;
  std::set<std::string> received_;
  std::vector<std::string> names_;
  int duplicates_ = 0;
};

TEST_F(Collector, ASessionReachesTheCollectorOnceAcrossRestarts) {
  const std::string session = "--headless --seconds 120 --analytics-url " + server_.Url("/collect");
  // The second run uses the same folder, so it stands for a restart that finds the first run's
  // event store.
  ASSERT_EQ(RunGame(data_, session).status, 0);
  ASSERT_EQ(RunGame(data_, session).status, 0);
  const std::vector<platform::StoredEvent> rows = Stored(data_);
  ASSERT_FALSE(rows.empty());
  std::set<std::string> sent;
  for (const auto& row : rows) {
    // Built in the same form as the handler's keys, so the two sets can be compared directly.
    if (row.sent) sent.insert(row.session + "/" + std::to_string(row.id));
  }
  std::lock_guard lock(mutex_);
  EXPECT_EQ(duplicates_, 0);
  EXPECT_EQ(received_, sent) << "the collector has exactly the rows marked sent";
  // The first session's events all went, at the latest with the second session.
  for (const auto& row : rows) {
    if (row.session == rows.front().session) {
      EXPECT_TRUE(row.sent) << row.name;
    }
  }
  EXPECT_NE(std::find(names_.begin(), names_.end(), "song_start"), names_.end());
}

TEST_F(Collector, NoAnalyticsDoNotTrackAndTheSettingsKeyRecordAndSendNothing) {
  const std::string session = "--headless --seconds 60 --analytics-url " + server_.Url("/collect");
  const struct {
    const char* name;
    std::string arguments;
    std::string environment;
    bool settingsKey;
  } ways[] = {
      {"--no-analytics", session + " --no-analytics", "", false},
      {"DO_NOT_TRACK=1", session, "DO_NOT_TRACK=1", false},
      {"analytics = 0", session, "", true},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way gets its own folder, so neither a settings file nor an events file carries over to
    // the next.
    testing_support::TempDir data;
    if (way.settingsKey) {
      engine::SettingsStore store(data / "settings.db");
      store.SetInt("analytics", 0);
      store.Save();
    }
    const GameRun run = RunGame(data, way.arguments, way.environment);
    EXPECT_EQ(run.status, 0) << run.out;
    // The events file must not exist at all, which shows that nothing was recorded, and not merely
    // that nothing was sent.
    EXPECT_FALSE(std::filesystem::exists(data / platform::DesktopServices::kEventsFile));
  }
  std::lock_guard lock(mutex_);
  EXPECT_TRUE(received_.empty());
}

// Covers the three exit codes of `--events`: 1 with nothing recorded, 0 after printing, 2 for a
// count that is not a positive number.
TEST(EventsCommand, PrintsTheLastEventsAsATable) {
  testing_support::TempDir data;
  const GameRun none = RunGame(data, "--events");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.out.find("no events recorded yet"), std::string::npos) << none.out;

  ASSERT_EQ(RunGame(data, "--headless --seconds 5").status, 0);
  const GameRun all = RunGame(data, "--events");
  EXPECT_EQ(all.status, 0);
  // rfind with position 0 can match only at the very start, so this checks that the output begins
  // with the header.
  EXPECT_EQ(all.out.rfind("time", 0), 0u) << all.out;
  EXPECT_NE(all.out.find("song_start"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find(R"("item_source":"Songlist")"), std::string::npos) << all.out;

  const GameRun two = RunGame(data, "--events 2");
  EXPECT_EQ(two.status, 0);
  EXPECT_EQ(std::count(two.out.begin(), two.out.end(), '\n'), 3) << two.out;  // the header and two rows
  EXPECT_NE(two.out.find("total_time"), std::string::npos) << "the newest last: " << two.out;

  for (const char* bad : {"--events x", "--events 0", "--events -3"}) {
    EXPECT_EQ(RunGame(data, bad).status, 2) << bad;
  }
}

}  // namespace

namespace {

TEST(RemoteValuesCommand, TheConsoleShowsTheRemoteValuesTheStartUpFetched) {
  testing_support::TempDir data;
  const GameRun run = RunGame(data, "--headless --console remote");
  EXPECT_EQ(run.status, 0) << run.out;
  // An exact match on stdout and stderr together, so one extra line on either stream fails the
  // test.
  EXPECT_EQ(run.out, "default_max_games_between_interstitial_ads = 1\n"
                     "delay_in_seconds_between_interstitial_ads = 2.0\n"
                     "orb_test_value = served by the local content server\n"
                     "variable_not_setup_in_remote_config = not setup variable\n");
}

}  // namespace
