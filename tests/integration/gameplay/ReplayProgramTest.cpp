// Replays through the netswish program: a headless human-bot run keeps its replay in the
// data folder, and --replay plays it back to the identical summary line in another data
// folder; a bad replay file ends the program with status 1 and a sentence saying why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/ReplayFile.h"
#include "tests/integration/gameplay/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using program_test::ProgramRun;
using program_test::RunGame;
namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  // The stream is a temporary, so it is flushed and closed when this statement ends, before a
  // program run opens the file. Opening it truncates, so a shorter case leaves no tail of a longer
  // one written to the same path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The program is run for the recording once, and the tests only read its result, so they can run
// in any order. The folder has to last until the suite is torn down because the replay is read
// from it again in each test.
class ReplayProgram : public ::testing::Test {
 protected:
  // One recorded human-bot run of song 17 for the tests of this suite.
  static void SetUpTestSuite() {
    recordedIn_ = std::make_unique<testing_support::TempDir>();
    // Nothing is asserted here; each test checks the exit code first, since without a finished run
    // there is no replay to load.
    recorded_ = RunGame("--autoplay --bot human --song 17 --seed 31", recordedIn_->Path());
  }
  static void TearDownTestSuite() { recordedIn_.reset(); }
  [[nodiscard]] static fs::path RecordedFile() { return recordedIn_->Path() / "replays/recent/run-000001-song17.replay"; }
  [[nodiscard]] static Replay Recorded() {
    // A failed load is recorded as a test failure but does not stop the caller, which goes on with
    // a default Replay.
    ReplayFile::Decoded decoded = ReplayFile::Load(RecordedFile());
    EXPECT_TRUE(decoded.replay) << decoded.error;
    return decoded.replay ? *decoded.replay : Replay{};
  }

  static inline std::unique_ptr<testing_support::TempDir> recordedIn_;
  static inline ProgramRun recorded_;
};

TEST_F(ReplayProgram, AHumanBotRunPlayedBackHeadlessGivesTheIdenticalSummaryLine) {
  ASSERT_EQ(recorded_.exitCode, 0) << recorded_.errors;
  ASSERT_TRUE(fs::exists(RecordedFile()));
  EXPECT_TRUE(fs::exists(recordedIn_->Path() / "replays/best/song-17.replay"));
  const Replay replay = Recorded();
  EXPECT_EQ(replay.seed, 31u);
  EXPECT_EQ(replay.player, "human");
  EXPECT_EQ(static_cast<double>(replay.score), recorded_.Number("score"));

  // Another data folder: nothing of the recording's folder is needed but the file.
  testing_support::TempDir elsewhere;
  const fs::path copy = elsewhere / "run.replay";
  fs::copy_file(RecordedFile(), copy);
  const ProgramRun watched = RunGame("--replay '" + copy.string() + "'", elsewhere.Path());
  ASSERT_EQ(watched.exitCode, 0) << watched.errors;
  EXPECT_EQ(watched.summary, recorded_.summary);
  // RunGame cuts this line before " wall_seconds=", so the comparison does not depend on how fast
  // the machine ran.
  EXPECT_EQ(watched.frames, recorded_.frames);
  // Watching keeps no new replay.
  EXPECT_FALSE(fs::exists(elsewhere / "replays/recent"));
}

TEST_F(ReplayProgram, BadReplayFilesEndWithAClearMessage) {
  ASSERT_EQ(recorded_.exitCode, 0) << recorded_.errors;
  const Replay replay = Recorded();
  const std::vector<std::uint8_t> good = ReplayFile::Encode(replay);
  Replay otherContent = replay;
  // Flipping one bit before Encode gives a well-formed file that differs only in its content
  // bytes, so the refusal is about the content and not about damage.
  otherContent.content[0] ^= 1;
  Replay otherSong = replay;
  otherSong.song = 16;
  Replay unknownSong = replay;
  unknownSong.song = 4000;
  // Drops the first 12 and last 32 bytes of the encoded file, leaving the middle for Seal to wrap
  // again under version 7.
  const std::vector<std::uint8_t> payload(good.begin() + 12, good.end() - 32);

  testing_support::TempDir dir;
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* says;
  } cases[] = {
      {"truncated", {good.begin(), good.begin() + static_cast<long>(good.size() / 3)}, "is cut short"},
      {"another version", ReplayFile::Seal(payload, 7), "is a version 7 replay; this game plays version 1"},
      {"damaged", [&] { auto b = good; b[b.size() / 2] ^= 0x10; return b; }(), "is damaged"},
      {"garbage", {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3}, "is not a replay file"},
      {"another song's content", ReplayFile::Encode(otherContent), "was recorded on other content for song 17"},
      {"another song", ReplayFile::Encode(otherSong), "but song 16 here is"},
      {"a song this game does not have", ReplayFile::Encode(unknownSong), "which this game does not have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "bad.replay";
    WriteBytes(file, c.bytes);
    const ProgramRun run = RunGame("--replay '" + file.string() + "'", dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    // Position 0 means standard error starts with this sentence; a missing sentence gives npos and
    // fails as well.
    EXPECT_EQ(run.errors.find("netswish: " + file.string() + " "), 0u) << run.errors;
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_TRUE(run.summary.empty());
  }

  const ProgramRun missing = RunGame("--replay '" + (dir / "none.replay").string() + "'", dir.Path());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("cannot be read"), std::string::npos) << missing.errors;

  // The recording itself is good, so status 2 comes from the pair of options, where an unusable
  // file gives 1.
  const ProgramRun mixed = RunGame("--replay '" + RecordedFile().string() + "' --bot human", dir.Path());
  EXPECT_EQ(mixed.exitCode, 2);
  EXPECT_NE(mixed.errors.find("does not go with --bot"), std::string::npos) << mixed.errors;
}

}  // namespace
