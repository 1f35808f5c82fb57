// The game program run headless: the sound manager starts with the packaged sounds and
// stores the player's switches on first launch (the splash loads them after its logo).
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

}  // namespace
