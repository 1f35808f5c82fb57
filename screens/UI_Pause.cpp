#include "screens/UI_Pause.h"

#include "audio/SoundManager.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "game/GameData.h"
#include "screens/FadeScreen.h"
#include "screens/SceneLoads.h"

void UI_Pause::OnClick_NO() {
  if (leaving_) return;  // going home: the panel stays until the start scene loads
  SoundManager::Play_btn_click();
  if (SoundManager* sound = SoundManager::Instance()) sound->ResumeBGM(0);
  engine::Time::SetTimeScale(GameData::timeScaleBackup);
  GetGameObject().SetActive(false);
}

void UI_Pause::OnClick_YES() {
  if (leaving_) return;
  leaving_ = true;
  SoundManager::Play_btn_click();
  StartRoutine(GoHome());
}

engine::Routine UI_Pause::GoHome() {
  FadeScreen::Show();
  engine::Time::SetTimeScale(1);
  co_await engine::WaitForSeconds{1};
  screens::LoadScene(screens::kStartScene);
}
