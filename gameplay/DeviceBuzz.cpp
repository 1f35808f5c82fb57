#include "gameplay/DeviceBuzz.h"

#include "engine/core/App.h"
#include "engine/core/Vibration.h"
#include "engine/storage/SettingsStore.h"

void DeviceBuzz::Play() {
  engine::App* app = engine::App::Current();
  if (!app || !IsOn()) return;
  engine::Vibration::Of(*app).Vibrate();
}

bool DeviceBuzz::IsOn() { return engine::SettingsStore::Instance().GetInt(kSettingKey, 1) != 0; }

void DeviceBuzz::SetOn(bool on) {
  engine::SettingsStore& store = engine::SettingsStore::Instance();
  store.SetInt(kSettingKey, on ? 1 : 0);
  store.Save();
}
