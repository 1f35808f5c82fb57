// A song of My songs through the program's command line: --song mine:N with the perfect bot
// catches every ball, the run's replay (kept under the song's id) plays back to the same
// summary line, and a number My songs does not have is a usage error.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/storage/DataFiles.h"
#include "tests/integration/gameplay/ProgramRun.h"
#include "tests/unit/tools/import/ImportFixtures.h"
#include "tools/import/ImportCommand.h"

namespace {

using program_test::ProgramRun;
using program_test::RunGame;
namespace fs = std::filesystem;

TEST(MySongProgram, AnImportedSongPlaysRepeatsAndIsFoundByNumber) {
  testing_support::TempDir files, data;
  ASSERT_TRUE(engine::WriteFileAtomic(files / "clicks.wav", import_test::Wav(import_test::ClicksUnderPad(40, 124, 2.0, nullptr))));
  std::ostringstream out, err;
  ASSERT_EQ(netswish_tools::RunImport({"import", (files / "clicks.wav").string(), "--data-dir", data.Path().string()}, out, err), 0)
      << err.str();

  const ProgramRun run = RunGame("--song mine:0 --autoplay --seed 9", data.Path());
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_GT(run.Number("notes"), 20);
  EXPECT_EQ(run.Number("caught"), run.Number("notes"));
  EXPECT_EQ(run.Number("missed"), 0);

  fs::path best;
  for (const auto& e : fs::directory_iterator(data / "replays" / "best")) {
    if (e.path().filename().string().starts_with("song-mine-")) best = e.path();
  }
  ASSERT_FALSE(best.empty()) << "the best run is kept under the song's id";
  testing_support::TempDir elsewhere;
  fs::copy(data / "my-songs", elsewhere / "my-songs", fs::copy_options::recursive);
  const ProgramRun watched = RunGame("--replay '" + best.string() + "'", elsewhere.Path());
  EXPECT_EQ(watched.exitCode, 0) << watched.errors;
  EXPECT_EQ(watched.summary, run.summary);

  // Console lines wait for the song the run opens, as with a catalogue song.
  const ProgramRun state = RunGame("--song mine:0 --console state", data.Path());
  EXPECT_EQ(state.exitCode, 0) << state.errors;
  EXPECT_NE(state.out.find(", song 46 ("), std::string::npos) << state.out;

  const ProgramRun missing = RunGame("--song mine:3 --autoplay", data.Path());
  EXPECT_EQ(missing.exitCode, 2);
  testing_support::TempDir empty;
  EXPECT_NE(RunGame("--replay '" + best.string() + "'", empty.Path()).errors.find("not here any more"), std::string::npos);
}

}  // namespace
