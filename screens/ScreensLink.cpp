/*
 * Forwards the game hub's screen calls to the objects of the current scene. Awake registers this
 * component with GameHooks and OnDestroy takes it out again, so the hub does not keep a pointer to
 * a destroyed link. The manager, play screen and score effect are looked up on every call and not
 * stored; when one is absent, the call does nothing.
 */
#include "screens/ScreensLink.h"

#include "screens/CanvasManager.h"
#include "screens/Canvas_Play.h"
#include "screens/FadeScreen.h"
#include "screens/ScoreEffect.h"
#include "screens/UI_Waitting.h"

// A stand-in registered first (a test's) keeps its place.
void ScreensLink::Awake() {
  if (!GameHooks::ScreensRegistered()) GameHooks::SetScreens(this);
}

void ScreensLink::OnDestroy() {
  // Clears the registration only if it is this object's own, so a link that never got registered
  // does not remove the one in use.
  if (&GameHooks::Screens() == this) GameHooks::SetScreens(nullptr);
}

void ScreensLink::Show(UIType type, bool isInit) {
  if (CanvasManager* manager = CanvasManager::Instance()) manager->Show(type, isInit);
}

void ScreensLink::Close(UIType type, bool isAnim) {
  if (CanvasManager* manager = CanvasManager::Instance()) manager->Close(type, isAnim);
}

void ScreensLink::ShowTutorial() {
  if (CanvasManager* manager = CanvasManager::Instance()) {
    // Needs both the manager and a play screen known to it; otherwise the hint is skipped.
    if (auto* play = manager->Get<Canvas_Play>(UIType::Play)) play->ShowTutorial();
  }
}

void ScreensLink::HideTutorial() {
  if (CanvasManager* manager = CanvasManager::Instance()) {
    if (auto* play = manager->Get<Canvas_Play>(UIType::Play)) play->HideTutorial();
  }
}

void ScreensLink::WaitingReset() { UI_Waitting::Reset(); }
void ScreensLink::WaitingShow() { UI_Waitting::Show(); }
void ScreensLink::WaitingSetProgress(float progress) { UI_Waitting::SetProgress(progress); }
void ScreensLink::WaitingHide() { UI_Waitting::Hide(); }
void ScreensLink::FadeHide() { FadeScreen::Hide(); }

void ScreensLink::Spawn_notify(const std::string& text, engine::Vec3 position) {
  // The effect takes position and text in the opposite order, and its notices ignore the position.
  if (ScoreEffect* effect = ScoreEffect::Instance()) effect->Spawn_notify(position, text);
}
