#include "engine/storage/DataFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "tests/support/TempDir.h"
#include "tests/unit/engine/storage/StorageFaults.h"

namespace {
namespace fs = std::filesystem;
using storage_testing::ReadBytes;
using storage_testing::WriteBytes;

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DataFiles, WriteThenReadGivesTheSameBytes) {
  testing_support::TempDir dir;
  std::vector<std::uint8_t> bytes(200000);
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
  EXPECT_TRUE(empty.ok());
  EXPECT_TRUE(empty.text.empty());
  EXPECT_THAT(Names(dir.Path()), ::testing::ElementsAre("empty", "song.mp3")) << "no temporary file is left";
}

TEST(DataFiles, ReadErrorsNameTheFileAndGiveNoBytes) {
  testing_support::TempDir dir;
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
      storage_testing::FileSizeLimit limit(64 * 1024);  // the disk "fills up" during the write
      result = engine::WriteFileAtomic(c.target, big);
    }
    EXPECT_FALSE(result);
    EXPECT_THAT(result.error, ::testing::HasSubstr(c.target.string()));
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_EQ(ReadBytes(dir / "a-folder" / "inside"), "kept");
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
  EXPECT_TRUE(std::regex_match(moved[0].filename().string(), std::regex(R"(saveData\.json\.corrupt-\d{8}-\d{6})")));
  EXPECT_EQ(ReadBytes(moved[0]), "one");
  EXPECT_EQ(ReadBytes(moved[1]), "two");
  EXPECT_EQ(ReadBytes(moved[2]), "three");
  EXPECT_FALSE(engine::QuarantineFile(dir / "missing"));
}

}  // namespace
