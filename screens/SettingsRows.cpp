#include "screens/SettingsRows.h"

#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/window/Window.h"
#include "game/PlayerSettings.h"
#include "platform/NotificationService.h"

namespace {

// The window the game draws in, when it is a real one (off-screen there is no full screen).
engine::Window* ShownWindow() {
  engine::App* app = engine::App::Current();
  engine::Window* window = app ? app->GetSubsystem<engine::Window>() : nullptr;
  return window && !window->Offscreen() ? window : nullptr;
}

// The sound manager's own switches, stored as it stores them.
bool MusicOn() {
  const SoundManager* sound = SoundManager::Instance();
  return sound ? sound->isMusicOn : engine::SettingsStore::Instance().GetInt(SoundManager::KEY_USER_MUSIC, 1) != 0;
}

bool SoundOn() {
  const SoundManager* sound = SoundManager::Instance();
  return sound ? sound->isSoundOn : engine::SettingsStore::Instance().GetInt(SoundManager::KEY_USER_SOUND, 1) != 0;
}

}  // namespace

std::vector<SettingsSwitch> SettingsSwitches() {
  return {
      {"Music", "Music", MusicOn,
       [](bool on) {
         if (SoundManager* sound = SoundManager::Instance(); sound && sound->isMusicOn != on) sound->onOffMusic();
       }},
      {"Sound", "Sound", SoundOn,
       [](bool on) {
         if (SoundManager* sound = SoundManager::Instance(); sound && sound->isSoundOn != on) sound->onOffSound();
       }},
      {"FullScreen", "Full screen",
       [] {
         const engine::Window* window = ShownWindow();
         return window ? window->IsFullScreen() : PlayerSettings().FullScreen();
       },
       [](bool on) {
         PlayerSettings().SetFullScreen(on);
         if (engine::Window* window = ShownWindow()) window->SetFullScreen(on);
       }},
      {"ResumeCountdown", "Resume countdown", [] { return PlayerSettings().ResumeCountdown(); },
       [](bool on) { PlayerSettings().SetResumeCountdown(on); }},
      {"PauseOnFocusLoss", "Pause on focus loss", [] { return PlayerSettings().PauseOnFocusLoss(); },
       [](bool on) { PlayerSettings().SetPauseOnFocusLoss(on); }},
      // Kept with the schedule; off also removes the desktop's timer, on arms it again.
      {"Notifications", "Notifications", [] { return platform::NotificationService::Instance().Enabled(); },
       [](bool on) { platform::NotificationService::Instance().SetEnabled(on); }},
  };
}
