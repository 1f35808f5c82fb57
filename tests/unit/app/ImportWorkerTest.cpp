// The song list's import worker: the import runs on its own thread while the main thread
// polls it, and a worker dropped mid-import stops without storing anything. Built under
// ThreadSanitizer too.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/wiring/ImportWorker.h"
#include "engine/storage/DataFiles.h"
#include "game/MySongs.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/TempDir.h"
#include "tests/unit/tools/import/ImportFixtures.h"

namespace {

using Phase = SongImportStatus::Phase;

// Polls every 5 ms until the phase leaves Working. After three minutes it returns the last status,
// still Working, so a hung import fails the caller's phase check instead of blocking the test run.
SongImportStatus WaitWhileWorking(app::ImportWorker& worker) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  SongImportStatus status = worker.Status();
  while (status.phase == Phase::Working && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    status = worker.Status();
  }
  return status;
}

class ImportWorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::WriteFileAtomic(song, import_test::Wav(import_test::ClicksUnderPad(32, 120, 1.0, nullptr))));
    MySongs::Load();
  }
  testing_support::HeadlessApp app;
  testing_support::TempDir files;
  // Built from files, so it must be declared after it.
  std::filesystem::path song = files / "clicks.wav";
};

TEST_F(ImportWorkerTest, AnImportRunsBesideThePollsAndIsStoredOnce) {
  app::ImportWorker worker;
  ASSERT_TRUE(worker.Start(song.string()));
  EXPECT_FALSE(worker.Start(song.string())) << "one import at a time";
  const SongImportStatus first = WaitWhileWorking(worker);
  ASSERT_EQ(first.phase, Phase::Added) << first.message;
  EXPECT_EQ(first.songIndex, MySongs::FirstIndex());
  EXPECT_EQ(MySongs::Count(), 1);

  // The second import takes the same file, so it must end as AlreadyThere with the count still at
  // 1.
  worker.Dismiss();
  ASSERT_TRUE(worker.Start(song.string()));
  EXPECT_EQ(WaitWhileWorking(worker).phase, Phase::AlreadyThere);
  EXPECT_EQ(MySongs::Count(), 1);
}

TEST_F(ImportWorkerTest, AWorkerDroppedMidImportStopsAndStoresNothing) {
  {
    // The inner scope destroys the worker before the checks below run.
    app::ImportWorker worker;
    ASSERT_TRUE(worker.Start(song.string()));
    // Gives the import thread time to get going, so that the drop lands during the work and not
    // before it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    (void)worker.Status();
  }
  MySongs::Load();
  EXPECT_EQ(MySongs::Count(), 0);
  std::error_code ec;
  // The folder may be absent or merely empty. Existence is tested first because is_empty returns
  // false with an error for a missing path.
  EXPECT_TRUE(!std::filesystem::exists(MySongs::Folder(), ec) || std::filesystem::is_empty(MySongs::Folder(), ec));
}

}  // namespace
