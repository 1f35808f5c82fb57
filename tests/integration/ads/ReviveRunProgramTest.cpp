// The netswish program headless with the human bot over the local ad server: the bot takes
// the revive offer, watches the video to its end and plays on; with no ad to be had, or
// offline, the run ends at the offer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

struct BotRun {
  int exitCode = -1;
  std::string summary;
  std::map<std::string, std::string> values;
};

// Song 3 with seed 5: the human bot loses its five lives on the way (as every run of that seed).
BotRun PlayWithHumanBot(const std::string& environment, const std::string& options) {
  testing_support::TempDir data;
  const std::string command = environment + " '" + NETSWISH_GAME +
                              "' --headless --autoplay --bot human --song 3 --seed 5 --log-level quiet --data-dir '" +
                              data.Path().string() + "' " + options;
  BotRun run;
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

TEST(ReviveRunProgram, TheHumanBotWatchesTheVideoAndPlaysOn) {
  const BotRun run = PlayWithHumanBot("NETSWISH_OFFLINE=0", "");
  ASSERT_EQ(run.exitCode, 0) << run.summary;
  EXPECT_EQ(run.values.at("revive_offered"), "1") << run.summary;
  EXPECT_EQ(run.values.at("revived"), "1") << run.summary;
  EXPECT_GT(std::stoi(run.values.at("balls")), std::stoi(run.values.at("missed")) * 5) << "played on after the revive";
}

TEST(ReviveRunProgram, WithoutAnAdTheRunEndsAtTheOffer) {
  const std::pair<const char*, const char*> cases[] = {
      {"NETSWISH_OFFLINE=0", "--ads fill=0"},
      {"NETSWISH_OFFLINE=0", "--ads silent"},
      {"NETSWISH_OFFLINE=1", ""},
  };
  for (const auto& [environment, options] : cases) {
    const BotRun run = PlayWithHumanBot(environment, options);
    ASSERT_EQ(run.exitCode, 0) << environment << " " << options << ": " << run.summary;
    EXPECT_EQ(run.values.at("revive_offered"), "1") << run.summary;
    EXPECT_EQ(run.values.at("revived"), "0") << environment << " " << options;
    EXPECT_EQ(run.values.at("lives"), "0") << run.summary;
  }
}

TEST(AdPreviewProgram, EachAdPreviewDrawsItsPicture) {
  for (const char* name : {"interstitial", "video", "adloading"}) {
    testing_support::TempDir out;
    const std::string picture = (out / "ad.png").string();
    const std::string command = std::string("'") + NETSWISH_GAME + "' --headless --log-level quiet --screen " + name +
                                " --screenshot '" + picture + "' > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << name;
    EXPECT_GT(std::filesystem::file_size(picture), 10000u) << name;
  }
}

TEST(ReviveRunProgram, ABadAdSwitchIsAUsageError) {
  const BotRun run = PlayWithHumanBot("NETSWISH_OFFLINE=0", "--ads fill=2 2>/dev/null");
  EXPECT_EQ(run.exitCode, 2);
}

}  // namespace
