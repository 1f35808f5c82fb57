// The game killed with SIGKILL while it saves the player record: on restart the record
// loads and is one whole saved version, never empty or a mix of two.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameData.h"
#include "game/TagDefine.h"
#include "tests/support/TempDir.h"

namespace {

// Version n of the record: every field is derived from n, so a mix of two shows.
void Stamp(UserData& u, int n) {
  u.coin = n;
  u.countPlay = n;
  u.indexLastSong = n % 46;
  u.listSongUnlocked.assign(u.listSongUnlocked.size(), n % 2 == 0);
  u.listSongResult.assign(static_cast<size_t>(n % 7), ClassSongResult{n % 46, 3, n * 10, 1.5f});
}

void ExpectVersion(const UserData& u, int n) {
  EXPECT_EQ(u.countPlay, n);
  EXPECT_EQ(u.indexLastSong, n % 46);
  for (bool unlocked : u.listSongUnlocked) EXPECT_EQ(unlocked, n % 2 == 0);
  ASSERT_EQ(u.listSongResult.size(), static_cast<size_t>(n % 7));
  for (const ClassSongResult& r : u.listSongResult) EXPECT_EQ(r.bestscore, n * 10);
}

[[noreturn]] void SaveForever(const std::filesystem::path& dir, int first, int reportFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  engine::AppSettings settings;
  settings.headless = true;
  settings.dataDir = dir;
  settings.logToFile = false;
  engine::App app(settings);  // a new run of the game: store and record start afresh
  GameData::Load();
  for (int n = first; n < first + 100000; ++n) {
    Stamp(*GameData::userData, n);
    if (!GameData::Save()) _exit(2);
    if (write(reportFd, &n, sizeof n) != sizeof n) _exit(3);
  }
  _exit(0);
}

TEST(RecordCrash, KilledWhileSavingKeepsOneWholeVersion) {
  testing_support::TempDir dir;
  std::mt19937 random(46);
  int committed = 0;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(engine::Concat("round ", round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      SaveForever(dir.Path(), committed + 1, fds[1]);
    }
    close(fds[1]);
    const int target = committed + 5 + static_cast<int>(random() % 20);
    int acknowledged = committed;
    int n = 0;
    while (acknowledged < target && read(fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
    usleep(static_cast<useconds_t>(random() % 400));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself with status " << status;
    while (read(fds[0], &n, sizeof n) == sizeof n) acknowledged = n;
    close(fds[0]);

    engine::AppSettings settings;
    settings.headless = true;
    settings.dataDir = dir.Path();
    settings.logToFile = false;
    engine::App app(settings);
    ASSERT_TRUE(engine::SettingsStore::Instance().HasKey(TagDefine::saveData));
    GameData::Load();
    const int found = GameData::userData->coin;
    ExpectVersion(*GameData::userData, found);
    EXPECT_GE(found, acknowledged);
    EXPECT_LE(found, acknowledged + 1);
    EXPECT_FALSE(engine::SettingsStore::Instance().HasKey("saveData_unreadable"));
    committed = found;
  }
}

}  // namespace
