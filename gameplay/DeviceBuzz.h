#pragma once
// The short device buzz of a star ball caught and of a life lost (on the desktop, a rumble on
// the game pad in use), unless the player switched it off ("Rumble" in the settings,
// PlayerSettings::Rumble).
class DeviceBuzz {
 public:
  // One buzz through the engine's vibration, when the setting allows it.
  static void Play();
};
