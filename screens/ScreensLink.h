#pragma once
// Connects the game hub to the screens: while this component lives, GameControl's screen
// calls (open and close by type, the tutorial hint, the waiting overlay, the fade cover,
// notices) reach the screen manager and the overlays of this scene.
#include <string>

#include "engine/scene/Component.h"
#include "game/GameHooks.h"

class ScreensLink : public engine::Component, public ScreenHooks {
 public:
  ScreensLink() = default;
  ScreensLink(const ScreensLink&) : engine::Component(), ScreenHooks() {}

  void Show(UIType type, bool isInit) override;
  void Close(UIType type, bool isAnim) override;
  void ShowTutorial() override;
  void HideTutorial() override;
  void WaitingReset() override;
  void WaitingShow() override;
  void WaitingSetProgress(float progress) override;
  void WaitingHide() override;
  void FadeHide() override;
  void Spawn_notify(const std::string& text, engine::Vec3 position) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
