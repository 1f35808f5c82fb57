// A process killed in the middle of saving loses at most the save it was making: the store
// then holds every key of one whole save, and every save that had returned.
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "tests/support/TempDir.h"

namespace {
using engine::SettingsStore;

constexpr int kKeys = 40;

std::string Key(int i) { return engine::Concat("k", i); }
std::string Blob(int generation) { return engine::Concat(generation, ':', std::string(3000, 'b')); }

// Saves generation after generation and reports each one that Save acknowledged.
[[noreturn]] void SaveForever(const std::filesystem::path& file, int firstGeneration, int reportFd) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  SettingsStore store(file);
  for (int generation = firstGeneration; generation < firstGeneration + 100000; ++generation) {
    for (int i = 0; i < kKeys; ++i) store.SetInt(Key(i), generation);
    store.SetString("blob", Blob(generation));
    if (!store.Save()) _exit(2);
    if (write(reportFd, &generation, sizeof generation) != sizeof generation) _exit(3);
  }
  _exit(0);
}

TEST(SettingsStoreCrash, KillDuringSavesKeepsOneWholeSaveAndEveryAcknowledgedOne) {
  testing_support::TempDir dir;
  const auto file = dir / "settings.db";
  std::mt19937 random(2024);
  int committed = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(engine::Concat("round ", round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SaveForever(file, committed + 1, pipeFds[1]);
    }
    close(pipeFds[1]);
    const int target = committed + 5 + static_cast<int>(random() % 20);
    int acknowledged = committed;
    int generation = 0;
    while (acknowledged < target && read(pipeFds[0], &generation, sizeof generation) == sizeof generation) {
      acknowledged = generation;
    }
    usleep(static_cast<useconds_t>(random() % 400));  // land somewhere inside a later save
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with status " << status;
    while (read(pipeFds[0], &generation, sizeof generation) == sizeof generation) acknowledged = generation;
    close(pipeFds[0]);

    SettingsStore store(file);
    ASSERT_TRUE(store.Persistent());
    const int found = store.GetInt(Key(0), -1);
    for (int i = 1; i < kKeys; ++i) ASSERT_EQ(store.GetInt(Key(i), -1), found) << "key " << i << " of a torn save";
    EXPECT_EQ(store.GetString("blob"), Blob(found));
    // The save in progress may or may not have reached the disk; every earlier one has.
    EXPECT_GE(found, acknowledged);
    EXPECT_LE(found, acknowledged + 1);
    committed = found;
  }
}

}  // namespace
