/*
 * Vibrates only with a running App and the player's setting on.
 */
#include "gameplay/DeviceBuzz.h"

#include "engine/core/App.h"
#include "engine/core/Vibration.h"
#include "game/PlayerSettings.h"

void DeviceBuzz::Play() {
  engine::App* app = engine::App::Current();
  if (!app || !PlayerSettings().Rumble()) return;
  engine::Vibration::Of(*app).Vibrate();
}
