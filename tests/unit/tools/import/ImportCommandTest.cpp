// netswish-content import into a data folder, and the My songs shelf it writes.
#include "tools/import/ImportCommand.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/storage/DataFiles.h"
#include "game/MySongs.h"
#include "tests/support/TempDir.h"
#include "tests/unit/tools/import/ImportFixtures.h"

namespace {

namespace fs = std::filesystem;

// Every file under `folder` with its size, in order.
std::string Listing(const fs::path& folder) {
  // Directory iteration has no fixed order, so the lines are sorted to make two listings
  // comparable. They hold names and sizes, not contents.
  std::vector<std::string> lines;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::ostringstream line;
    line << fs::relative(e.path(), folder).string();
    if (e.is_regular_file()) line << ' ' << e.file_size();
    lines.push_back(line.str());
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome Import(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  // RunImport expects the command's own name as the first argument, ahead of the file and the
  // options.
  std::vector<std::string> all{"import"};
  all.insert(all.end(), args.begin(), args.end());
  const int status = netswish_tools::RunImport(all, out, err);
  return {status, out.str(), err.str()};
}

class ImportCommand : public ::testing::Test {
 protected:
  void Write(const std::string& name, const import_test::Bytes& bytes) {
    ASSERT_TRUE(engine::WriteFileAtomic(files_ / name, bytes));
  }
  // Sources and data folder are kept apart, so a listing of data_ shows only what the import
  // itself wrote there.
  testing_support::TempDir files_, data_;
};

TEST_F(ImportCommand, AddsASongOnceAndTheShelfListsIt) {
  // The first number is the length in seconds: 40 is above the 30 s minimum that the 20 s jingle
  // in the next test fails.
  Write("groove.wav", import_test::Wav(import_test::ClicksUnderPad(40, 110, 2.0, nullptr)));
  const fs::path file = files_ / "groove.wav";
  Outcome run = Import({file.string(), "--title", "Groove", "--artist", "Me", "--data-dir", data_.Path().string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Added Groove by Me to My songs as mine:0"), std::string::npos) << run.out;

  // Load is given no folder: it reads the data folder that the import above selected, which the
  // check on the song's parent folder confirms.
  MySongs::Load();
  ASSERT_EQ(MySongs::Count(), 1);
  const MySong& song = MySongs::List()[0];
  EXPECT_EQ(song.title, "Groove");
  EXPECT_EQ(song.artist, "Me");
  EXPECT_EQ(song.sourceName, "groove.wav");
  EXPECT_TRUE(fs::is_regular_file(song.ContentPath()));
  EXPECT_TRUE(fs::is_regular_file(song.AudioPath()));
  EXPECT_EQ(song.folder.parent_path(), data_ / "my-songs");

  const std::string before = Listing(data_.Path());
  // The title and artist are left out this time, and the song is still recognised, so they play no
  // part in telling that it is already there. The run succeeds with status 0 and changes nothing
  // in the folder.
  run = Import({file.string(), "--data-dir", data_.Path().string()});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("already in My songs"), std::string::npos) << run.out;
  EXPECT_EQ(Listing(data_.Path()), before);

  std::string error;
  ASSERT_TRUE(MySongs::Remove(MySongs::FirstIndex(), error)) << error;
  EXPECT_EQ(MySongs::Count(), 0);
  // Removing the song takes its folder away but leaves the shelf's own folder in place, empty.
  EXPECT_TRUE(fs::is_empty(data_ / "my-songs"));
}

TEST_F(ImportCommand, BadInputLeavesTheDataFolderAsItWas) {
  // A file that was there beforehand makes the listing non-empty, so a run that cleared the folder
  // would be noticed as well as one that added to it.
  ASSERT_TRUE(engine::WriteFileAtomic(data_ / "keep.txt", std::string_view("kept")));
  const std::string before = Listing(data_.Path());
  const std::string text = "not music";
  const import_test::Bytes wav = import_test::Wav(import_test::ClicksUnderPad(40, 120, 2.0, nullptr));
  // Each row fails for a different reason, and the message must name that reason. half.wav is the
  // first third of a valid 40 s file: what is left is shorter than 30 s, yet it is reported as cut
  // short and not as too short.
  struct Case {
    const char* name;
    import_test::Bytes bytes;
    const char* says;
  } cases[] = {
      {"readme.txt", import_test::Bytes(text.begin(), text.end()), "readme.txt is not a music file"},
      {"jingle.wav", import_test::Wav(import_test::ClicksUnderPad(20, 120, 1.0, nullptr)), "needs at least 30 s"},
      {"hum.wav", import_test::Wav(import_test::SteadyTone(35)), "has no beat or notes"},
      {"store.m4p", import_test::ProtectedMp4(), "copy-protected"},
      {"half.wav", import_test::Bytes(wav.begin(), wav.begin() + static_cast<long>(wav.size() / 3)), "is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.bytes);
    const Outcome run = Import({(files_ / c.name).string(), "--data-dir", data_.Path().string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // Compared after every row, so the trace names the input that left something behind.
    EXPECT_EQ(Listing(data_.Path()), before);
  }
  // A file that does not exist gives 1, like other bad input, while leaving out the file argument
  // is a usage error and gives 2.
  EXPECT_EQ(Import({(files_ / "missing.mp3").string(), "--data-dir", data_.Path().string()}).status, 1);
  EXPECT_EQ(Import({"--data-dir", data_.Path().string()}).status, 2);
  EXPECT_EQ(Listing(data_.Path()), before);
}

TEST_F(ImportCommand, AnImportCutShortByACrashLeavesNoSong) {
  Write("beat.wav", import_test::Wav(import_test::ClicksUnderPad(40, 100, 2.0, nullptr)));
  // One complete song is imported first, so the count after Load shows that good songs stay listed
  // beside the broken folders.
  ASSERT_EQ(Import({(files_ / "beat.wav").string(), "--data-dir", data_.Path().string()}).status, 0);
  // What a crash in the middle of the next import leaves: a hidden folder, half written.
  const fs::path half = data_ / "my-songs" / ".incoming-0123456789abcdef-999";
  // The folder is made by hand instead of stopping a real import. Load is expected to delete it,
  // since its name marks an import that never finished.
  fs::create_directories(half);
  ASSERT_TRUE(engine::WriteFileAtomic(half / "chart.bin", std::string_view("half")));
  // And a folder someone damaged by hand: kept, but not listed.
  fs::create_directories(data_ / "my-songs" / "fedcba9876543210");
  // A lone brace is not valid JSON, so the song cannot be read. Unlike the unfinished import, this
  // folder has an ordinary name and Load must leave it on disk.
  ASSERT_TRUE(engine::WriteFileAtomic(data_ / "my-songs" / "fedcba9876543210" / "song.json", std::string_view("{")));
  MySongs::Load();
  EXPECT_EQ(MySongs::Count(), 1);
  EXPECT_FALSE(fs::exists(half));
  EXPECT_TRUE(fs::exists(data_ / "my-songs" / "fedcba9876543210"));
}

}  // namespace
