/*
 * Runs the build, stats and arrangement commands in-process against a temporary directory and
 * judges them by exit status, printed text and the files left behind. The fixture writes one valid
 * song before each test; tests then add, change or delete files and build again in the same
 * directories, so each build starts from the state the previous one left. The statuses told apart
 * are 0 for success, 1 for a song or description that fails and 2 for a wrong command line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SongFixtures.h"
#include "tests/support/TempDir.h"
#include "tools/songs/SongBuilder.h"

namespace {

namespace fs = std::filesystem;

class SongBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "songs");
    Write("one", songs_test::ShortSongJson("one", "chiptune", 0, 3));
  }
  // Replaces any earlier description of that stem. The temporary stream closes at the end of the
  // statement, so the file is complete before a build reads it.
  void Write(const std::string& stem, const std::string& text) { std::ofstream(dir_ / "songs" / (stem + ".json")) << text; }
  // Overwrites both strings on each call, so they hold the latest run's output only. The encryptor
  // can be swapped to make a build fail on purpose.
  int Build(std::string& out, std::string& err, const songs::ContentEncryptor& encrypt = songs::GameContentEncryptor()) {
    std::ostringstream o, e;
    int status = netswish_tools::RunBuild({"build", "--songs", (dir_ / "songs").string(), "--assets", (dir_ / "assets").string(),
                                           "--server", (dir_ / "server").string(), "--cache", (dir_ / "cache").string(), "--jobs", "2"},
                                          o, e, encrypt);
    out = o.str();
    err = e.str();
    return status;
  }
  testing_support::TempDir dir_;
};

TEST_F(SongBuilderTest, BuildsTheLayoutThenOnlyWhatChanged) {
  std::string out, err;
  ASSERT_EQ(Build(out, err), 0) << err;
  EXPECT_NE(out.find("1 of 1 songs built"), std::string::npos) << out;
  for (const char* f : {"assets/one.bin", "assets/one.mp3", "assets/Content_Sample.bin", "assets/sounds/btn_click.mp3",
                        "server/hoopwave/one.mp3", "server/hoopwave/netswish.json", "cache/one.mid"})
    EXPECT_TRUE(fs::is_regular_file(dir_ / f)) << f;
  // Taken before the second build, so the comparison after it proves the file was left alone and
  // does not rest on the printed count.
  const auto built = fs::last_write_time(dir_ / "server/hoopwave/one.mp3");

  ASSERT_EQ(Build(out, err), 0) << err;
  EXPECT_NE(out.find("0 of 1 songs built, 1 up to date"), std::string::npos) << out;
  EXPECT_EQ(fs::last_write_time(dir_ / "server/hoopwave/one.mp3"), built);

  std::ostringstream table, tableErr;
  EXPECT_EQ(netswish_tools::RunStats({"stats", "--songs", (dir_ / "songs").string(), "--cache", (dir_ / "cache").string()}, table, tableErr), 0);
  EXPECT_NE(table.str().find("one"), std::string::npos);
  EXPECT_NE(table.str().find("chiptune"), std::string::npos);

  // A lost output is rebuilt (the arrangement too), and so is a changed description.
  fs::remove(dir_ / "cache/one.mid");
  // Building after each single change restores a complete state, so the next rebuild can only come
  // from the next change.
  ASSERT_EQ(Build(out, err), 0) << err;
  EXPECT_NE(out.find("1 of 1 songs built"), std::string::npos) << out;
  fs::remove(dir_ / "assets/one.bin");
  ASSERT_EQ(Build(out, err), 0) << err;
  EXPECT_NE(out.find("1 of 1 songs built"), std::string::npos) << out;
  // Only the seed differs from the description written in SetUp, 4 instead of 3.
  Write("one", songs_test::ShortSongJson("one", "chiptune", 0, 4));
  ASSERT_EQ(Build(out, err), 0) << err;
  EXPECT_NE(out.find("1 of 1 songs built"), std::string::npos) << out;
}

TEST_F(SongBuilderTest, AFailingSongStopsTheBuildByNameAndLeavesNoPartialFiles) {
  std::string out, err;
  // Stands in for the encryptor and refuses everything. Its message must reach the error output
  // together with the song's name.
  auto refuse = [](std::span<const uint8_t>, std::string* error) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = "no key";
    return std::nullopt;
  };
  EXPECT_EQ(Build(out, err, refuse), 1);
  EXPECT_NE(err.find("\"one\""), std::string::npos) << err;
  EXPECT_NE(err.find("no key"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir_ / "assets/one.bin"));
  EXPECT_FALSE(fs::exists(dir_ / "server/hoopwave/one.mp3"));
}

// `arrangement` writes the same file the build keeps beside its stamp: every part of the song
// as a General MIDI track after the tempo track.
TEST_F(SongBuilderTest, ArrangementCommandWritesEveryPart) {
  std::string out, err;
  ASSERT_EQ(Build(out, err), 0) << err;
  std::ostringstream o, e;
  const std::string songsDir = (dir_ / "songs").string(), written = (dir_ / "one.mid").string();
  ASSERT_EQ(netswish_tools::RunArrangement({"arrangement", "one", written, "--songs", songsDir}, o, e), 0) << e.str();
  std::ifstream a(written, std::ios::binary), b(dir_ / "cache/one.mid", std::ios::binary);
  // Reads both files whole; the empty braces are the end-of-stream iterator.
  const std::string bytes((std::istreambuf_iterator<char>(a)), {}), kept((std::istreambuf_iterator<char>(b)), {});
  EXPECT_EQ(bytes, kept);
  // Two missing files would compare equal above, so this also proves that something was written.
  // It covers the header bytes indexed below as well, a MIDI header chunk being 14 bytes long.
  ASSERT_GT(bytes.size(), 14u);
  EXPECT_EQ(bytes.substr(0, 4), "MThd");
  // The track count is a big-endian 16-bit number at bytes 10 and 11: 0 and 6 mean 6 tracks. The
  // casts keep bytes above 127 from turning negative.
  const int tracks = static_cast<unsigned char>(bytes[10]) << 8 | static_cast<unsigned char>(bytes[11]);
  EXPECT_GE(tracks, 5) << "tempo, drums, bass, chords and lead at least";
  // An unknown song is a failure of the run, status 1, whereas the missing output path in the next
  // call is a usage error, status 2.
  EXPECT_EQ(netswish_tools::RunArrangement({"arrangement", "nosuch", written, "--songs", songsDir}, o, e), 1);
  EXPECT_EQ(netswish_tools::RunArrangement({"arrangement", "one"}, o, e), 2);
}

TEST_F(SongBuilderTest, BadDescriptionsAndOptionsAreReported) {
  std::string out, err;
  // The closing brace is missing, so this is not valid JSON; the error has to name the file.
  Write("two", "{\"index\": 1, \"stem\": \"two\"");
  EXPECT_EQ(Build(out, err), 1);
  EXPECT_NE(err.find("two.json"), std::string::npos) << err;

  // Valid by itself, but its index is 5 while the only other song has index 0, so the fault shows
  // only across the set.
  Write("two", songs_test::ShortSongJson("two", "pop", 5));
  EXPECT_EQ(Build(out, err), 1);
  EXPECT_NE(err.find("index 5"), std::string::npos) << err;

  std::ostringstream o, e;
  // No directories are passed here, as these calls are about the options alone.
  EXPECT_EQ(netswish_tools::RunBuild({"build", "--jobs", "zero"}, o, e), 2);
  EXPECT_EQ(netswish_tools::RunBuild({"build", "--frobnicate"}, o, e), 2);
  EXPECT_EQ(netswish_tools::RunBuild({"build", "--help"}, o, e), 0);
  EXPECT_NE(o.str().find("usage: netswish-content build"), std::string::npos);
}

}  // namespace
