// The settings panel and the calibration as a player meets them, the whole game headless:
// the gear on the main screen, every switch and the offset kept across a restart, and a
// player who hears the sound 40 ms late calibrating to that on the real click track.
#include <string>

#include "audio/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/App.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "game/PlayerSettings.h"
#include "screens/UI_Calibration.h"
#include "tests/integration/screens/PlayerWalk.h"

namespace {

const std::string kPanel = "UI_Settings/Panel";
const std::string kRows = "UI_Settings/Panel/Dialog/Rows/Content/";
const char* const kSwitches[] = {"Music", "Sound", "FullScreen", "ResumeCountdown", "PauseOnFocusLoss", "Notifications"};

class SettingsWalk : public PlayerWalk {
 protected:
  void LaunchHome() {
    Launch();
    ASSERT_TRUE(RunUntil([&] { return At("Canvas_Main/Content/Settings") != nullptr && !CoverShown(); }, 12));
  }
  void OpenSettings() {
    Click("Canvas_Main/Content/Settings");
    ASSERT_NE(At(kPanel), nullptr);
  }
  [[nodiscard]] bool SwitchOn(const std::string& row) const {
    engine::GameObject* object = At(kRows + row + "/Switch");
    auto* toggle = object ? object->GetComponent<engine::Toggle>() : nullptr;
    EXPECT_NE(toggle, nullptr) << row;
    return toggle && toggle->isOn;
  }
  [[nodiscard]] std::string Text(const std::string& path) const {
    engine::GameObject* object = At(path);
    auto* label = object ? object->GetComponentInChildren<engine::Label>() : nullptr;
    return label ? label->text : "<" + path + " not shown>";
  }
  [[nodiscard]] engine::AudioSource& Channel(int channel) const { return *SoundManager::Instance()->getChannel(channel); }
};

TEST_F(SettingsWalk, EverySwitchAndTheOffsetSurviveARestart) {
  StoreReturningPlayer(UserData::NewRecord());
  LaunchHome();
  OpenSettings();
  const bool defaults[] = {true, true, false, true, true, true};
  for (size_t i = 0; i < std::size(kSwitches); ++i) EXPECT_EQ(SwitchOn(kSwitches[i]), defaults[i]) << kSwitches[i];
  EXPECT_EQ(Text(kRows + "AudioOffset/Value"), "0 ms");

  for (const char* row : kSwitches) Click(kRows + row + "/Switch");
  for (int i = 0; i < 3; ++i) Click(kRows + "AudioOffset/Plus");
  Click(kRows + "AudioOffset/Minus");
  EXPECT_EQ(Text(kRows + "AudioOffset/Value"), "+10 ms");
  EXPECT_FALSE(SoundManager::Instance()->isMusicOn);
  EXPECT_FALSE(SoundManager::Instance()->isSoundOn);
  Click("UI_Settings/Panel/Dialog/Done");
  EXPECT_EQ(At(kPanel), nullptr);

  LaunchHome();
  EXPECT_FALSE(SoundManager::Instance()->isMusicOn) << "the sound manager's own switch, as stored";
  EXPECT_FALSE(SoundManager::Instance()->isSoundOn);
  OpenSettings();
  for (size_t i = 0; i < std::size(kSwitches); ++i) EXPECT_EQ(SwitchOn(kSwitches[i]), !defaults[i]) << kSwitches[i];
  EXPECT_EQ(Text(kRows + "AudioOffset/Value"), "+10 ms");
  EXPECT_EQ(PlayerSettings().AudioOffsetMs(), 10);
}

TEST_F(SettingsWalk, APlayerWhoHearsTheClicks40MsLateCalibratesTo40) {
  StoreReturningPlayer(UserData::NewRecord());
  LaunchHome();
  ASSERT_TRUE(RunUntil([&] { return Channel(0).IsPlaying(); }, 10, std::chrono::milliseconds(1))) << "menu music";
  OpenSettings();
  Click(kRows + "AudioOffset/Calibrate");
  ASSERT_NE(At("UI_Calibration/Panel"), nullptr);
  auto& calibration = *app->World().Find("UI_Calibration")->GetComponent<UI_Calibration>();
  EXPECT_TRUE(Channel(Metronome::kChannel).IsPlaying()) << "the click track";
  EXPECT_FALSE(Channel(0).IsPlaying()) << "the menu music waits";

  // The bot taps Space 40 ms after each counted click, at the moment it means to: the key
  // event says how long before the frame that delivers it the key went down.
  constexpr double kLate = 0.040;
  const double frame = 1.0 / 60;  // the headless clock's
  int beat = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        const double heard = calibration.MetronomeTime();
        const double due = (UI_Calibration::kCountIn + beat) * UI_Calibration::kBeatSeconds + kLate;
        if (beat < UI_Calibration::kBeats && due - heard <= frame) {
          const double age = frame - (due - heard);  // at the next frame
          app->App().GetInput().PushKey({.key = engine::Key::Space, .down = true, .age = age});
          app->App().GetInput().PushKey({.key = engine::Key::Space, .down = false});
          ++beat;
        }
        return calibration.Finished();
      },
      20));
  EXPECT_EQ(calibration.TapCount(), UI_Calibration::kBeats);
  ASSERT_TRUE(calibration.Result().has_value());
  EXPECT_NEAR(*calibration.Result(), 40, 3);
  EXPECT_NEAR(PlayerSettings().AudioOffsetMs(), 40, 3) << "applied and stored";
  EXPECT_EQ(Text("UI_Calibration/Panel/Dialog/Offset"), UI_Calibration::OffsetText(*calibration.Result()));

  // - and + move it by 5 ms; DONE goes back to the settings, which show it.
  Click("UI_Calibration/Panel/Dialog/Plus");
  EXPECT_EQ(PlayerSettings().AudioOffsetMs(), *calibration.Result() + 5);
  Click("UI_Calibration/Panel/Dialog/Done");
  EXPECT_EQ(At("UI_Calibration/Panel"), nullptr);
  EXPECT_EQ(Text(kRows + "AudioOffset/Value"), UI_Calibration::OffsetText(*calibration.Result() + 5));
  EXPECT_FALSE(Channel(Metronome::kChannel).IsPlaying());
  EXPECT_TRUE(Channel(0).IsPlaying()) << "the menu music goes on";
}

}  // namespace
