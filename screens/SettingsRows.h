#pragma once
// The switches of the settings panel, top to bottom. Each reads its setting and writes it
// through two functions, and the panel builds one row per entry (the audio offset row, with
// its buttons, comes after them): a new setting is one more entry in SettingsSwitches().
#include <functional>
#include <string>
#include <vector>

struct SettingsSwitch {
  std::string name;     // the row's object name: "Settings/.../Rows/<name>"
  std::string caption;  // what the player reads
  std::function<bool()> isOn;
  std::function<void(bool)> setOn;
};

// Music, Sound, Full screen, Resume countdown, Pause on focus loss, Notifications.
[[nodiscard]] std::vector<SettingsSwitch> SettingsSwitches();
