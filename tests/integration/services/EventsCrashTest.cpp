// The game killed with SIGKILL while it records events: the event store opens again, whole,
// with every event that had been written before the kill, in order, and with nothing torn.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/ServiceStartup.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "platform/services/DesktopServices.h"
#include "platform/services/EventStore.h"
#include "services/AnalyticService.h"
#include "tests/support/TempDir.h"

namespace {

// The game's analytics on `dir`, sending one event a frame, each with its number.
[[noreturn]] void RecordForever(const std::filesystem::path& dir) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  unsetenv("DO_NOT_TRACK");
  engine::AppSettings settings;
  settings.headless = true;
  settings.dataDir = dir;
  settings.logToFile = false;
  engine::App app(settings);
  platform::DesktopServices& services = app::EnsureDesktopServices(app);
  app.GetWorld().Services().Provide<platform::DesktopServices>(services);
  AnalyticService& analytics = app.GetWorld().CreateObject("Analytics").AddComponent<AnalyticService>();
  analytics.isShowDebugLog = false;
  for (std::int32_t n = 0;; ++n) {
    analytics.LogEvent("tick", AnalyticParams{{"n", n}, {"text", std::string(64, 'x')}}, ANALYTIC_MODULE::ENGINE);
    app.RunFrame();
    usleep(100);
  }
}

std::vector<platform::StoredEvent> Read(const std::filesystem::path& file, bool mayBeEmpty = false) {
  std::string error;
  auto rows = platform::EventStore::ReadLast(file, 1'000'000, error);
  if (!mayBeEmpty) {
    EXPECT_EQ(error, "");
  }
  return rows;
}

TEST(EventsCrash, KilledWhileRecordingKeepsEveryWrittenEvent) {
  testing_support::TempDir dir;
  const std::filesystem::path file = dir / platform::DesktopServices::kEventsFile;
  std::mt19937 random(13);
  std::size_t before = 0;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RecordForever(dir.Path());

    // Wait until this round's writes are on disk, then a little more, then kill.
    std::vector<platform::StoredEvent> seen;
    for (int i = 0; i < 1000 && seen.size() < before + 50; ++i) {
      usleep(10'000);
      seen = Read(file, true);
    }
    ASSERT_GE(seen.size(), before + 50) << "the game wrote nothing";
    usleep(static_cast<useconds_t>(random() % 1'500'000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The store opens as it is (not set aside as corrupt) and holds what was seen, and more.
    {
      platform::EventStore store(platform::EventStoreSettings{.file = file});
      EXPECT_TRUE(store.Flush());
    }
    const std::vector<platform::StoredEvent> after = Read(file);
    ASSERT_GE(after.size(), seen.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      ASSERT_EQ(after[i].id, seen[i].id);
      ASSERT_EQ(after[i].params, seen[i].params);
    }
    // Each run's events are whole and numbered without a gap.
    std::string session;
    std::int32_t expected = 0;
    for (const platform::StoredEvent& row : after) {
      if (row.session != session) {
        session = row.session;
        expected = 0;
      }
      const nlohmann::json params = nlohmann::json::parse(row.params, nullptr, false);
      ASSERT_TRUE(params.is_object()) << row.params;
      ASSERT_EQ(params["n"], expected++) << "a gap in the events of run " << session;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos);
    }
    before = after.size();
  }
}

}  // namespace
