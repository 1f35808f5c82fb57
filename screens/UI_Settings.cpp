/*
 * Shows the stored player settings and writes the audio offset back. Nothing is cached here:
 * Refresh reads each value through its setting or PlayerSettings, and Update repeats that every
 * frame while the panel is open. The back handler registered in Awake and the DONE button share
 * one way out, OnClick_Done and then Hide.
 */
#include "screens/UI_Settings.h"

#include "audio/SoundManager.h"
#include "engine/core/App.h"
#include "engine/ui/UiInput.h"
#include "game/PlayerSettings.h"

void UI_Settings::Awake() {
  engine::App* app = engine::App::Current();
  if (!app) return;
  backHandler_ = engine::UiInput::Of(*app).AddBackHandler([self = engine::Ref<UI_Settings>(this)] {
    UI_Settings* settings = self.Get();
    // Returning false while closed leaves the key unclaimed.
    if (!settings || !settings->IsOpen()) return false;
    // The calibration above it takes Escape first (its handler is newer).
    settings->OnClick_Done();
    return true;
  });
}

void UI_Settings::OnDestroy() {
  // A backHandler_ of 0 means that Awake registered nothing, so there is nothing to remove.
  if (engine::App* app = engine::App::Current(); app && backHandler_) engine::UiInput::Of(*app).RemoveBackHandler(backHandler_);
}

bool UI_Settings::IsOpen() const { return container && container->ActiveSelf(); }

void UI_Settings::Show() {
  if (container) container->SetActive(true);
  Refresh();
}

void UI_Settings::Hide() {
  // Calibration opens from this panel, so it is closed first and cannot stay up alone. The pause
  // panel also calls Hide directly, which makes this the place for it.
  if (ui_Calibration && ui_Calibration->IsOpen()) ui_Calibration->Close();
  if (container) container->SetActive(false);
  if (onClosed) onClosed();
}

void UI_Settings::Refresh() {
  for (Row& row : rows) {
    if (row.toggle && row.setting.isOn) row.toggle->SetIsOn(row.setting.isOn(), false);
  }
  if (txt_offset) txt_offset->SetText(UI_Calibration::OffsetText(PlayerSettings().AudioOffsetMs()));
}

void UI_Settings::Update() {
  if (IsOpen()) Refresh();
}

void UI_Settings::NudgeOffset(int milliseconds) {
  SoundManager::Play_btn_click();
  PlayerSettings settings;
  settings.SetAudioOffsetMs(settings.AudioOffsetMs() + milliseconds);
  // The label is read back from the settings, so it shows what was stored and not the sum computed
  // above.
  Refresh();
}

void UI_Settings::OnClick_Minus() { NudgeOffset(-PlayerSettings::kOffsetStepMs); }

void UI_Settings::OnClick_Plus() { NudgeOffset(PlayerSettings::kOffsetStepMs); }

void UI_Settings::OnClick_Calibrate() {
  SoundManager::Play_btn_click();
  if (ui_Calibration) ui_Calibration->Open();
}

void UI_Settings::OnClick_Done() {
  SoundManager::Play_btn_click();
  Hide();
}
