/*
 * Carries out the game's screen calls by two routes. Opening, closing and the tutorial hint go
 * through the screen manager and do nothing once it is gone; the waiting overlay and fade cover
 * are reached by static calls that need no manager.
 */
#include "app/wiring/ScreensLink.h"

#include "screens/CanvasManager.h"
#include "screens/Canvas_Play.h"
#include "screens/FadeScreen.h"
#include "screens/ScoreEffect.h"
#include "screens/UI_Waitting.h"

namespace app {

void ScreensLink::Show(UIType type, bool isInit) {
  if (manager_) manager_->Show(type, isInit);
}

void ScreensLink::Close(UIType type, bool isAnim) {
  if (manager_) manager_->Close(type, isAnim);
}

void ScreensLink::ShowTutorial() {
  // The hint belongs to the play screen, so without that screen the call is dropped.
  if (auto* play = manager_ ? manager_->Get<Canvas_Play>(UIType::Play) : nullptr) play->ShowTutorial();
}

void ScreensLink::HideTutorial() {
  if (auto* play = manager_ ? manager_->Get<Canvas_Play>(UIType::Play) : nullptr) play->HideTutorial();
}

void ScreensLink::WaitingReset() { UI_Waitting::Reset(); }
void ScreensLink::WaitingShow() { UI_Waitting::Show(); }
void ScreensLink::WaitingSetProgress(float progress) { UI_Waitting::SetProgress(progress); }
void ScreensLink::WaitingHide() { UI_Waitting::Hide(); }
void ScreensLink::FadeHide() { FadeScreen::Hide(); }

// ScoreEffect takes the position first and the text second, the reverse of this call.
void ScreensLink::Spawn_notify(const std::string& text, engine::Vec3 position) {
  if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify(position, text);
}

}  // namespace app
