// `netswish --console LINE`: the lines run once the game has started, each result on its
// own line, and the exit status says whether any answered an error.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

struct GameRun {
  std::string out;
  int status = -1;
};

std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

GameRun RunGame(const testing_support::TempDir& data, const std::vector<std::string>& lines) {
  std::string command = Quoted(NETSWISH_GAME) + " --headless --log-level quiet --data-dir " + Quoted(data.Path().string());
  for (const std::string& line : lines) command += " --console " + Quoted(line);
  GameRun run;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 4096> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe)) run.out += chunk.data();
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

TEST(ConsoleCommandLine, PrintsEachResultAndExitsCleanlyWhenAllRan) {
  testing_support::TempDir data;
  const GameRun run = RunGame(data, {"stars 7", "GameData.TitleOf 0", "unlocksong (4 5)", "loop true"});
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_EQ(run.out, "Stars: 7\nFirst Light\nUnlocked 2 songs\nLOOP ON\n");
}

TEST(ConsoleCommandLine, AnErrorAnswerFailsTheRunAfterEveryLineRan) {
  testing_support::TempDir data;
  const GameRun run = RunGame(data, {"nope", "stars 1 2", "stars 9", "stars"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "ERROR: Unknown command \"nope\"\n"
            "ERROR: Could not find matching parameter list for command \"stars\" with parameters [1 2].\n"
            "Stars: 9\n"
            "Stars: 9\n");
  // The record was saved: a second run finds the stars.
  EXPECT_EQ(RunGame(data, {"stars"}).out, "Stars: 9\n");
}

TEST(ConsoleCommandLine, ASubCommandsResultBecomesAnArgument) {
  testing_support::TempDir data;
  const GameRun run = RunGame(data, {"stars [GameData.SongCount]", "addstars [stars]"});
  // "stars" answers "Stars: 46": one argument of two words, which addstars cannot take.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "Stars: 46\n"
            "ERROR: Could not find matching parameter list for command \"addstars\" with parameters [Stars: 46].\n");
}

}  // namespace
