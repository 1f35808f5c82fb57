/*
 * Tests file storage on a real temporary folder: atomic writes, reads that report errors, setting
 * damaged files aside and sweeping leftovers of processes that have ended. Most checks look at the
 * folder itself, listing names and reading bytes back, because a stray temporary or a damaged old
 * file would not show in a return value. The sweeping tests need a process id that is known to be
 * dead, which EndedProcess gets from a short-lived child.
 */
#include "engine/storage/DataFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/TempDir.h"
#include "tests/unit/engine/storage/StorageFaults.h"

namespace {
namespace fs = std::filesystem;
using storage_testing::ReadBytes;
using storage_testing::WriteBytes;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory iteration has no set order, so the names are sorted to allow comparison with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DataFiles, WriteThenReadGivesTheSameBytes) {
  testing_support::TempDir dir;
  std::vector<std::uint8_t> bytes(200000);
  // Multiplying by 31 and keeping the low byte runs through all 256 byte values, zero included;
  // index 9 gives 279, stored as 23.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31);
  const auto path = dir / "song.mp3";
  ASSERT_TRUE(engine::WriteFileAtomic(path, bytes));
  const engine::FileBytes read = engine::ReadFileBytes(path);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.bytes, bytes);

  ASSERT_TRUE(engine::WriteFileAtomic(path, std::string_view("replaced")));
  EXPECT_EQ(engine::ReadFileText(path).text, "replaced");
  ASSERT_TRUE(engine::WriteFileAtomic(dir / "empty", std::string_view()));
  const engine::FileText empty = engine::ReadFileText(dir / "empty");
  // An empty file is a successful read with empty text, so callers must test the result and not
  // the length to detect failure.
  EXPECT_TRUE(empty.ok());
  EXPECT_TRUE(empty.text.empty());
  EXPECT_THAT(Names(dir.Path()), ::testing::ElementsAre("empty", "song.mp3")) << "no temporary file is left";
}

TEST(DataFiles, ReadErrorsNameTheFileAndGiveNoBytes) {
  testing_support::TempDir dir;
  // Two ways to fail: a path that does not exist, and one that exists but is a folder.
  for (const fs::path& path : {dir / "missing.bin", dir.Path()}) {
    const engine::FileBytes read = engine::ReadFileBytes(path);
    EXPECT_FALSE(read);
    EXPECT_TRUE(read.bytes.empty());
    EXPECT_THAT(read.error, ::testing::HasSubstr(path.string()));
  }
}

TEST(DataFiles, FailedWriteLeavesTheOldFileAndNoTemporary) {
  testing_support::TempDir dir;
  const auto path = dir / "record.json";
  WriteBytes(path, "old contents");
  // 1 MiB, sixteen times the 64 KiB limit set below, so the first case cannot complete its write.
  const std::string big(1 << 20, 'x');
  struct Case {
    const char* name;
    fs::path target;
  };
  fs::create_directory(dir / "a-folder");
  WriteBytes(dir / "a-folder" / "inside", "kept");
  for (const Case& c : {Case{"file too large for the disk", path}, Case{"target is a folder", dir / "a-folder"},
                        Case{"folder missing", dir / "nowhere" / "file"}}) {
    SCOPED_TRACE(c.name);
    engine::FileResult result;
    {
      // Confined to this inner block, so that the limit is gone again before the results are
      // checked.
      storage_testing::FileSizeLimit limit(64 * 1024);  // the disk "fills up" during the write
      result = engine::WriteFileAtomic(c.target, big);
    }
    EXPECT_FALSE(result);
    EXPECT_THAT(result.error, ::testing::HasSubstr(c.target.string()));
    // Checked after each case, not only the one aimed at this file, so no failure may touch its
    // neighbours either.
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_EQ(ReadBytes(dir / "a-folder" / "inside"), "kept");
    // The exact list also shows that the missing folder was not created on the way.
    EXPECT_THAT(Names(dir.Path()), ::testing::ElementsAre("a-folder", "record.json"));
  }
}

TEST(DataFiles, QuarantineKeepsEveryEarlierCopy) {
  testing_support::TempDir dir;
  const auto path = dir / "saveData.json";
  std::vector<fs::path> moved;
  for (const char* contents : {"one", "two", "three"}) {
    WriteBytes(path, contents);
    const engine::FileResult result = engine::QuarantineFile(path);
    ASSERT_TRUE(result) << result.error;
    moved.push_back(result.path);
    EXPECT_FALSE(fs::exists(path));
  }
  // Only the first name is held to the full pattern. The later two need only be separate paths,
  // which reading back three different contents proves.
  EXPECT_TRUE(std::regex_match(moved[0].filename().string(), std::regex(R"(saveData\.json\.corrupt-\d{8}-\d{6})")));
  EXPECT_EQ(ReadBytes(moved[0]), "one");
  EXPECT_EQ(ReadBytes(moved[1]), "two");
  EXPECT_EQ(ReadBytes(moved[2]), "three");
  EXPECT_FALSE(engine::QuarantineFile(dir / "missing"));
}

// The id of a process that has ended.
pid_t EndedProcess() {
  // The child leaves through _exit, which skips exit handlers and does not flush buffers copied
  // from the test process, so no test output is written twice.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  // Waiting reaps the child. Until then it would linger as a zombie, and its id would still count
  // as an existing process.
  waitpid(child, nullptr, 0);
  return child;
}

TEST(DataFiles, LeftoversOfEndedProcessesAreSweptAndNothingElse) {
  testing_support::TempDir dir;
  const pid_t ended = EndedProcess();
  const std::string mine = std::to_string(getpid());
  const std::string gone = std::to_string(ended);
  // A write's temporary has a leading dot, the target's name, ".tmp-", a process id and two more
  // numbers. Probe files are swept with or without an id.
  const std::vector<std::string> stale = {
      ".song5.mp3.tmp-" + gone + "-0-123456", ".settings.json.tmp-" + gone + "-12-7", ".write-probe", ".write-probe-" + gone};
  // Each name misses one condition: the process is alive, the leading dot is absent, the id is not
  // a number, or the name has no temporary marker at all.
  const std::vector<std::string> kept = {
      ".song6.mp3.tmp-" + mine + "-3-1",  // this process's own write, in progress
      ".song7.mp3.tmp-1-0-1",             // a process that still runs
      "song5.mp3", "notes.tmp-" + gone,   ".hidden", ".odd.tmp-x-1", "settings.db"};
  // Puts one leftover two levels down, to show that the sweep goes into subfolders.
  fs::create_directories(dir / "replays" / "recent");
  const std::string nested = ".run-7.replay.tmp-" + gone + "-0-9";
  WriteBytes(dir / "replays" / "recent" / nested, "x");
  for (const auto& name : stale) WriteBytes(dir / name, "x");
  for (const auto& name : kept) WriteBytes(dir / name, "x");
  // A folder whose name fits the pattern exactly: this sweep removes files only, so it must stay.
  fs::create_directory(dir / (".folder.tmp-" + gone + "-1-1"));

  std::vector<std::string> removed = engine::SweepStaleTemporaries(dir.Path());
  std::sort(removed.begin(), removed.end());
  std::vector<std::string> expected = stale;
  // The sweep reports bare file names, so the nested one is expected without its folders.
  expected.push_back(nested);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(removed, expected);
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_TRUE(fs::is_directory(dir / (".folder.tmp-" + gone + "-1-1")));
}

TEST(DataFiles, ThrowAwayFoldersOfEndedProcessesAreSwept) {
  testing_support::TempDir dir;
  const std::string gone = std::to_string(EndedProcess());
  // Given a subfolder, so that removing it takes more than deleting an empty folder.
  fs::create_directories(dir / ("netswish-data-" + gone + "-AbC123") / "inside");
  fs::create_directories(dir / ("netswish-data-" + std::to_string(getpid()) + "-Mine00"));
  fs::create_directories(dir / "netswish-data-1-Init00");
  // Begins much like the others but lacks the dash that ends the prefix, so it does not match.
  fs::create_directories(dir / "netswish-database");
  EXPECT_EQ(engine::SweepStaleFolders(dir.Path(), "netswish-data-"),
            (std::vector<std::string>{"netswish-data-" + gone + "-AbC123"}));
  std::vector<std::string> left{"netswish-data-" + std::to_string(getpid()) + "-Mine00", "netswish-data-1-Init00",
                                "netswish-database"};
  // Names returns a sorted list, so the expected one is sorted as well.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Names(dir.Path()), left);
}

}  // namespace
