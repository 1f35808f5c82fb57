// The player's preferences in the settings store: their defaults, and an offset kept inside
// its range whether it is set or read back damaged.
#include <gtest/gtest.h>

#include "game/PlayerSettings.h"
#include "tests/support/TempDir.h"

namespace {

TEST(PlayerSettings, DefaultsAndAnOffsetKeptInRange) {
  testing_support::TempDir dir;
  engine::SettingsStore store(dir / "settings.db");
  PlayerSettings settings(store);
  EXPECT_EQ(settings.AudioOffsetMs(), 0);
  EXPECT_TRUE(settings.ResumeCountdown());
  EXPECT_TRUE(settings.PauseOnFocusLoss());
  EXPECT_FALSE(settings.FullScreen());

  const std::pair<int, int> offsets[] = {{40, 40}, {-300, -300}, {301, 300}, {-5000, -300}};
  for (const auto& [asked, kept] : offsets) {
    EXPECT_EQ(settings.SetAudioOffsetMs(asked), kept) << asked;
    EXPECT_EQ(settings.AudioOffsetMs(), kept) << asked;
  }
  store.SetInt(PlayerSettings::kAudioOffset, 99999);  // a damaged store
  EXPECT_EQ(settings.AudioOffsetMs(), 300);

  settings.SetResumeCountdown(false);
  settings.SetPauseOnFocusLoss(false);
  settings.SetFullScreen(true);
  EXPECT_EQ(store.GetInt(PlayerSettings::kResumeCountdown, -1), 0);
  EXPECT_EQ(store.GetInt(PlayerSettings::kPauseOnFocusLoss, -1), 0);
  EXPECT_EQ(store.GetInt(PlayerSettings::kFullScreen, -1), 1);
}

}  // namespace
