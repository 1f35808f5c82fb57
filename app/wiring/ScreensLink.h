#pragma once
// GameControl's screen calls (open and close by type, the tutorial hint, the waiting overlay,
// the fade cover, notices) carried out by the screen manager and the overlays of the scene.
#include <string>

#include "engine/scene/Ref.h"
#include "game/ScreenHooks.h"

class CanvasManager;

namespace app {

class ScreensLink final : public ScreenHooks {
 public:
  explicit ScreensLink(CanvasManager& manager) : manager_(&manager) {}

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

 private:
  engine::Ref<CanvasManager> manager_;
};

}  // namespace app
