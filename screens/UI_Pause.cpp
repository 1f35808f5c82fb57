/*
 * Handles the ways out of a paused game. OnClick_NO either calls Resume at once or starts the
 * CountDown routine, which calls Resume after its last number while Update animates the digits.
 * Resume goes through ShowPanel, so the next pause finds the buttons and the dimming restored.
 * leaving_ is set by OnClick_YES and makes the press handlers return early while GoHome runs.
 */
#include "screens/UI_Pause.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/GameData.h"
#include "game/PlayerSettings.h"
#include "screens/FadeScreen.h"
#include "screens/SceneLoads.h"
#include "screens/UI_Settings.h"

void UI_Pause::OnClick_NO() {
  if (leaving_) return;  // going home: the panel stays until the start scene loads
  SoundManager::Play_btn_click();
  if (countingDown_) return;
  if (ui_Settings && ui_Settings->IsOpen()) ui_Settings->Hide();
  if (!PlayerSettings().ResumeCountdown()) {
    Resume();
    return;
  }
  countingDown_ = true;
  // The guard above keeps a second press from storing the lighter countdown alpha here, which
  // ShowPanel would then restore as the panel's own.
  if (img_dim) panelDim_ = img_dim->color.a;
  countStart_ = engine::Time::unscaledTime();
  if (dialog) dialog->SetActive(false);
  if (img_dim) img_dim->color.a = kCountdownDim;
  if (txt_countdown) txt_countdown->GetGameObject().SetActive(true);
  countdown_ = StartRoutine(CountDown());
}

engine::Routine UI_Pause::CountDown() {
  for (int n = kCountdownFrom; n > 0; --n) {
    if (txt_countdown) txt_countdown->SetText(engine::Concat(n));
    co_await engine::WaitForSecondsRealtime{1};
  }
  // Cleared before Resume, because ShowPanel would otherwise stop the routine that is running this
  // line.
  countingDown_ = false;
  Resume();
}

void UI_Pause::Update() {
  if (!countingDown_ || !txt_countdown) return;
  // Each number lands big and settles, on real time (tweens stand still while paused).
  const double t = engine::Time::unscaledTime() - countStart_;
  const double part = t - std::floor(t);
  // Eases from 1.6 to 1 over the first 0.35 s of each second: at 0.175 s the scale is 1 + 0.6 *
  // 0.125 = 1.075.
  const auto scale = static_cast<float>(1 + 0.6 * std::pow(1 - std::min(part / 0.35, 1.0), 3));
  txt_countdown->GetTransform().SetLocalScale({scale, scale, 1});
}

void UI_Pause::ShowPanel() {
  if (countingDown_) StopRoutine(countdown_);
  countingDown_ = false;
  if (txt_countdown) txt_countdown->GetGameObject().SetActive(false);
  if (img_dim) img_dim->color.a = panelDim_;
  if (dialog) dialog->SetActive(true);
}

void UI_Pause::Resume() {
  if (SoundManager* sound = SoundManager::Instance()) sound->ResumeBGM(0);
  engine::Time::SetTimeScale(GameData::timeScaleBackup);
  ShowPanel();
  GetGameObject().SetActive(false);
}

void UI_Pause::OnClick_YES() {
  if (leaving_) return;
  leaving_ = true;
  SoundManager::Play_btn_click();
  StartRoutine(GoHome());
}

void UI_Pause::OnClick_Settings() {
  if (leaving_) return;
  SoundManager::Play_btn_click();
  if (ui_Settings) ui_Settings->Show();
}

engine::Routine UI_Pause::GoHome() {
  FadeScreen::Show();
  // WaitForSeconds runs on game time, so with the scale still at zero the wait below would not
  // end.
  engine::Time::SetTimeScale(1);
  co_await engine::WaitForSeconds{1};
  screens::LoadScene(screens::kStartScene);
}
