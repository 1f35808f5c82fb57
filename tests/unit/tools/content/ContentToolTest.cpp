/*
 * Runs the content tool in-process through RunContentTool, with its files in a temporary folder
 * and its two output streams captured as text. A small MIDI song is taken through encryption and
 * back, then its notes and summary are printed and compared. Failing runs must leave existing
 * files untouched and write to the error stream alone. The exit status is 0 for success, 1 for a
 * file that cannot be processed and 2 for a wrong command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "content/crypto/CryptoHelper.h"
#include "tests/support/TempDir.h"
#include "tests/unit/content/MidiBytes.h"
#include "engine/storage/DataFiles.h"
#include "tools/content/ContentTool.h"

namespace {
using namespace content_test;
using netswish_tools::RunContentTool;

struct ContentTool : ::testing::Test {
  testing_support::TempDir dir;
  std::ostringstream out;
  std::ostringstream err;

  // Empties both streams first, so the checks after a call see the output of that run alone.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunContentTool(args, out, err);
  }
  std::string Path(const char* name) const { return (dir / name).string(); }
  void Put(const char* name, const Bytes& bytes) const {
    const engine::FileResult written = engine::WriteFileAtomic(dir / name, bytes);
    ASSERT_TRUE(written) << written.error;
  }
  Bytes Get(const char* name) const {
    engine::FileBytes file = engine::ReadFileBytes(dir / name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(file) << file.error;
    return file.bytes;
  }
};

// Times are ticks since the previous event. Note 72 starts at 480 and ends at 567; 61 runs from
// 567 to 577; 77 starts at 577 + 383 = 960. The notes test reads 480 as 0.5 s and 960 as 1 s,
// which fits 480 ticks per quarter note of 500000 microseconds.
const Bytes kSong = File({Cat({Tempo(0, 500000), EndOfTrack()}),
                          Cat({On(480, 72), Off(87, 72), On(0, 61), Off(10, 61), On(383, 77), Off(100, 77)})});

TEST_F(ContentTool, EncryptsDecryptsAndPrintsNotes) {
  Put("song.mid", kSong);
  ASSERT_EQ(Run({"encrypt", Path("song.mid"), Path("song.bin")}), 0) << err.str();
  EXPECT_EQ(Orbrook::Content::CryptoHelper::DeCryptContentFile(Get("song.bin")), kSong);
  ASSERT_EQ(Run({"decrypt", Path("song.bin"), Path("back.mid")}), 0) << err.str();
  EXPECT_EQ(Get("back.mid"), kSong);

  ASSERT_EQ(Run({"notes", Path("song.bin")}), 0) << err.str();
  // The index is the distance from the lowest Easy note, 72: note 72 gives 0 and note 77 gives 5.
  // Note 61 belongs to SuperEasy and is left out.
  EXPECT_EQ(out.str(), "ID\tIndex\t TimeAppear:\n0\t0\t0.5\n1\t5\t1\n");
  ASSERT_EQ(Run({"notes", Path("song.bin"), "--difficulty", "SuperEasy", "--json"}), 0) << err.str();
  EXPECT_NE(out.str().find("\"nodeID\": 61"), std::string::npos) << out.str();
  // --plain reads the MIDI file unencrypted. A difficulty without notes is no error: the header is
  // printed alone and the status is 0.
  ASSERT_EQ(Run({"notes", Path("song.mid"), "--plain", "--difficulty", "4"}), 0) << err.str();
  EXPECT_EQ(out.str(), "ID\tIndex\t TimeAppear:\n");

  ASSERT_EQ(Run({"info", Path("song.bin")}), 0) << err.str();
  for (const char* line : {"tracks: 2", "events: 8", "tempo: 500000 microseconds per quarter note (120 BPM)",
                           "Easy (72-76): 1 notes + 1 outside every band (played as Easy), 2 held",
                           "SuperEasy (60-64): 1 notes"}) {
    EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
  }
}

TEST_F(ContentTool, FailedRunsLeaveOutputsAlone) {
  Put("song.mid", kSong);
  Put("garbage.bin", Bytes(48, 0x42));
  // Stands in the way as the output of several failing runs; its three bytes must survive them.
  Put("keep.bin", {1, 2, 3});
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"encrypt", Path("garbage.bin"), Path("keep.bin")}, 1},   // not MIDI
      {{"encrypt", Path("missing.mid"), Path("keep.bin")}, 1},
      {{"decrypt", Path("garbage.bin"), Path("keep.bin")}, 1},   // bad padding
      {{"decrypt", Path("song.mid"), Path("keep.bin")}, 1},      // not encrypted
      {{"encrypt", Path("song.mid"), Path("no-such-folder/out.bin")}, 1},
      {{"notes", Path("garbage.bin")}, 1},
      {{"notes", Path("song.bin"), "--difficulty", "Hardest"}, 2},
      {{"decrypt", Path("song.mid")}, 2},
      {{"info", Path("song.mid"), "--json"}, 2},
      {{"shuffle"}, 2},
      {{}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.status) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_FALSE(err.str().empty());
    EXPECT_TRUE(out.str().empty());
  }
  EXPECT_EQ(Get("keep.bin"), (Bytes{1, 2, 3}));
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) files += entry.is_regular_file();
  // The three are song.mid, garbage.bin and keep.bin.
  EXPECT_EQ(files, 3u);  // no temporary left behind
}

TEST_F(ContentTool, EveryCommandHasHelp) {
  for (const char* command : {"encrypt", "decrypt", "notes", "info"}) {
    EXPECT_EQ(Run({command, "--help"}), 0);
    EXPECT_NE(out.str().find(std::string("usage: netswish-content ") + command), std::string::npos);
  }
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("commands:"), std::string::npos);
}

}  // namespace
