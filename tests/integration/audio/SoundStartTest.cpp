// The game program: headless, the sound manager starts with the packaged sounds and stores
// the player's switches on first launch (the splash loads them after its logo); in a window,
// what the sound libraries say while the device is probed goes through the game's log.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/storage/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

int RunGame(const testing_support::TempDir& data) {
  const std::string command = std::string("'") + NETSWISH_GAME + "' --headless --seconds 3 --log-level quiet --data-dir '" +
                              data.Path().string() + "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoundStart, FirstLaunchStoresBothSwitchesOnAndFindsTheClick) {
  testing_support::TempDir data;
  ASSERT_EQ(RunGame(data), 0);
  std::ifstream log(data / "netswish.log");
  std::stringstream text;
  text << log.rdbuf();
  ASSERT_FALSE(text.str().empty());
  EXPECT_EQ(text.str().find("Sound effect"), std::string::npos) << text.str();

  engine::SettingsStore store(data / "settings.db");
  EXPECT_EQ(store.GetInt("music", -1), 1);
  EXPECT_EQ(store.GetInt("sound", -1), 1);
}

// In a window the real sound device is probed (through ALSA here: on a machine without a
// sound card OpenAL and ALSA report it in lines of their own). Those lines are the log's:
// nothing reaches standard error with --log-level quiet, and the log file keeps them.
TEST(SoundStart, SoundLibraryLinesGoThroughTheLog) {
  testing_support::TempDir data;
  const std::string errors = (data / "stderr.txt").string();
  const std::string command = std::string("SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=alsa '") + NETSWISH_GAME +
                              "' --frames 3 --log-level quiet --data-dir '" + data.Path().string() + "' 2>'" + errors + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::ifstream file(errors);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "");
}

}  // namespace
