// The netswish program playing built songs headless with the perfect bot: its one-line
// summary says every ball was caught with no life lost, and every ball came down on its
// note, to the millisecond, on the song clock of the sound manager's music channel.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

constexpr double kOnTheBeatMaxMs = 2;
constexpr double kOnTheBeatMeanMs = 1;

struct SongRun {
  int exitCode = -1;
  std::string summary;
  std::map<std::string, std::string> values;
  [[nodiscard]] double Number(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? -1 : std::stod(it->second);
  }
};

SongRun PlaySong(int song) {
  testing_support::TempDir data;
  const std::string command = std::string("'") + NETSWISH_GAME + "' --headless --autoplay --song " +
                              std::to_string(song) + " --log-level quiet --data-dir '" + data.Path().string() + "'";
  SongRun run;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 1024> line{};
    while (fgets(line.data(), line.size(), pipe)) {
      if (std::string(line.data()).starts_with("song=")) run.summary = line.data();
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::istringstream pairs(run.summary);
  for (std::string pair; pairs >> pair;) {
    if (const size_t eq = pair.find('='); eq != std::string::npos) run.values[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return run;
}

// A mid-tempo song (136 bpm), the fastest (174 bpm) and one of the slowest (85 bpm).
class SongRunProgram : public ::testing::TestWithParam<int> {};

TEST_P(SongRunProgram, PerfectBotCatchesEveryBallOnTheBeat) {
  const SongRun run = PlaySong(GetParam());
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
