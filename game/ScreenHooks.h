#pragma once
// What GameControl asks of the screens: the screen manager, the play screen's tutorial hint,
// the waiting overlay, the fade cover and notices. Found in the scene's services; without
// one the game flow goes on with nothing shown.
#include <string>

#include "engine/core/Math.h"
#include "game/UIType.h"

class ScreenHooks {
 public:
  virtual ~ScreenHooks() = default;
  virtual void Show(UIType type, bool isInit) = 0;
  virtual void Close(UIType type, bool isAnim) = 0;
  virtual void ShowTutorial() = 0;  // on the play screen
  virtual void HideTutorial() = 0;
  virtual void WaitingReset() = 0;  // UI_Waitting
  virtual void WaitingShow() = 0;
  virtual void WaitingSetProgress(float progress) = 0;
  virtual void WaitingHide() = 0;
  virtual void FadeHide() = 0;  // FadeScreen
  virtual void Spawn_notify(const std::string& text, engine::Vec3 position) = 0;  // ScoreEffect
};
