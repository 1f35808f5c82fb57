// The netswish program playing built songs headless with the perfect bot: its one-line
// summary says every ball was caught with no life lost, and every ball came down on its
// note, to the millisecond, on the song clock of the sound manager's music channel.
#include <gtest/gtest.h>

#include <string>

#include "tests/integration/gameplay/ProgramRun.h"

namespace {

using program_test::ProgramRun;

constexpr double kOnTheBeatMaxMs = 2;
constexpr double kOnTheBeatMeanMs = 1;

ProgramRun PlaySong(int song) { return program_test::RunGame("--autoplay --song " + std::to_string(song)); }

// A mid-tempo song (136 bpm), the fastest (174 bpm) and one of the slowest (85 bpm).
class SongRunProgram : public ::testing::TestWithParam<int> {};

TEST_P(SongRunProgram, PerfectBotCatchesEveryBallOnTheBeat) {
  const ProgramRun run = PlaySong(GetParam());
  ASSERT_EQ(run.exitCode, 0) << run.summary;
  ASSERT_FALSE(run.summary.empty());
  EXPECT_EQ(run.Number("song"), GetParam());
  const double balls = run.Number("balls");
  EXPECT_GT(balls, 0) << run.summary;
  EXPECT_EQ(run.Number("caught"), balls) << run.summary;
  EXPECT_EQ(run.Number("arrivals"), balls) << run.summary;
  EXPECT_EQ(run.Number("missed"), 0) << run.summary;
  EXPECT_EQ(run.Number("lives"), 5) << run.summary;
  EXPECT_EQ(run.Number("revive_offered"), 0) << run.summary;
  EXPECT_GE(run.Number("arrival_max_ms"), 0) << run.summary;
  EXPECT_LE(run.Number("arrival_max_ms"), kOnTheBeatMaxMs) << run.summary;
  EXPECT_GE(run.Number("arrival_mean_ms"), 0) << run.summary;
  EXPECT_LE(run.Number("arrival_mean_ms"), kOnTheBeatMeanMs) << run.summary;
}

INSTANTIATE_TEST_SUITE_P(Songs, SongRunProgram, ::testing::Values(3, 17, 25));

}  // namespace
