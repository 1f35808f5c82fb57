// Runs repeat exactly: the same seed, song, bot and data folder give the same frames, the
// same balls launched on the same steps and landing at the same places, and the same score,
// every time. The summary's run_hash fingerprints the balls; three runs of each case must
// agree on it and on every other figure.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/integration/gameplay/ProgramRun.h"

namespace {

using program_test::ProgramRun;
using program_test::RunGame;

std::string Without(std::string summary, const std::string& key) {
  const size_t at = summary.find(" " + key + "=");
  if (at == std::string::npos) return summary;
  const size_t end = summary.find(' ', at + 1);
  return summary.erase(at, end == std::string::npos ? std::string::npos : end - at);
}

class RunsRepeat : public ::testing::TestWithParam<std::tuple<int, std::string>> {};

TEST_P(RunsRepeat, ThreeRunsOfOneSeedAgreeFrameForFrame) {
  const auto& [song, bot] = GetParam();
  const std::string arguments = "--autoplay --seed 2024 --bot " + bot + " --song " + std::to_string(song);
  const ProgramRun first = RunGame(arguments);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_FALSE(first.summary.empty());
  EXPECT_EQ(first.Text("seed"), "2024");
  EXPECT_GT(first.Number("balls"), 0);
  for (int again = 0; again < 2; ++again) {
    const ProgramRun run = RunGame(arguments);
    EXPECT_EQ(run.summary, first.summary);
    EXPECT_EQ(run.frames, first.frames);
  }
}

// A mid-tempo song, the fastest and one of the slowest, with both bots.
INSTANTIATE_TEST_SUITE_P(SongsAndBots, RunsRepeat,
                         ::testing::Combine(::testing::Values(3, 17, 25), ::testing::Values("perfect", "human")));

TEST(RunsRepeatBySeed, ADrawnSeedIsShownAndRepeatsTheRunAndAnotherSeedPlaysAnother) {
  const ProgramRun drawn = RunGame("--autoplay --bot human --song 3");
  ASSERT_EQ(drawn.exitCode, 0) << drawn.errors;
  const std::string seed = drawn.Text("seed");
  ASSERT_FALSE(seed.empty()) << drawn.summary;

  const ProgramRun repeated = RunGame("--autoplay --bot human --song 3 --seed " + seed);
  EXPECT_EQ(repeated.summary, drawn.summary);

  const ProgramRun other = RunGame("--autoplay --bot human --song 3 --seed " + std::to_string(std::stoull(seed) + 1));
  EXPECT_NE(other.Text("run_hash"), drawn.Text("run_hash"));
  EXPECT_EQ(Without(other.summary, "seed").find("song=3 notes="), 0u);
}

TEST(RunsRepeatBySeed, ASeedThatIsNotANumberIsAUsageError) {
  for (const char* bad : {"-1", "12x", "", "18446744073709551616"}) {
    SCOPED_TRACE(bad);
    const ProgramRun run = RunGame(std::string("--autoplay --song 3 --seed '") + bad + "'");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("--seed"), std::string::npos) << run.errors;
  }
}

}  // namespace
