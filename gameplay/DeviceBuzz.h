#pragma once
// The short device buzz of a star ball caught and of a life lost (on the desktop, a rumble on
// the game pad in use), unless the player switched it off: the settings key "rumble", an int
// 1/0, on when it was never set.
#include <string_view>

class DeviceBuzz {
 public:
  static constexpr std::string_view kSettingKey = "rumble";

  // One buzz through the engine's vibration, when the setting allows it.
  static void Play();

  [[nodiscard]] static bool IsOn();
  // Saved at once.
  static void SetOn(bool on);
};
