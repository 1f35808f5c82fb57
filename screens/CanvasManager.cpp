/*
 * Looks screens up by type in a list and switches their objects on or off. Show and Close both go
 * through GetUI, so a type that isn't listed is logged and otherwise ignored.
 */
#include "screens/CanvasManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

void CanvasManager::Awake() {
  MySingletonMono<CanvasManager>::Awake();
  for (const auto& menu : listMenu) {
    if (MonoUIMenu* screen = menu.Get()) screen->GetGameObject().SetActive(false);
  }
}

MonoUIMenu* CanvasManager::GetUI(UIType type) const {
  for (const auto& menu : listMenu) {
    if (MonoUIMenu* screen = menu.Get(); screen && screen->UI_Type == type) return screen;
  }
  engine::Log::Error("Error!!!! ", UITypeName(type));
  return nullptr;
}

void CanvasManager::Show(UIType uitype, bool isInit) {
  MonoUIMenu* screen = GetUI(uitype);
  if (!screen) return;
  // Activated before Init, so Init can start routines that need an active object.
  screen->GetGameObject().SetActive(true);
  if (isInit) screen->Init();
}

void CanvasManager::Close(UIType uitype, bool anim) {
  MonoUIMenu* screen = GetUI(uitype);
  if (!screen) return;
  if (anim) {
    screen->AnimHide();
  } else {
    screen->GetGameObject().SetActive(false);
  }
}
