/*
 * Opens and closes a screen by fading its content and switching its object on or off; AnimHide,
 * SelfDisable and Disable form one chain.
 */
#include "screens/MonoUIMenu.h"

#include "engine/scene/GameObject.h"

void MonoUIMenu::AnimShow() {
  if (engine::AlphaTween* tween = twa_content.Get()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void MonoUIMenu::AnimHide() {
  engine::AlphaTween* tween = twa_content.Get();
  if (!tween) {
    Disable();
    return;
  }
  // The object stays active for the length of the fade, since switching it off now would cut the
  // tween short.
  tween->PlayReverse();
  SelfDisable(static_cast<float>(tween->duration));
}

void MonoUIMenu::SelfDisable(float Delay) {
  if (Delay > 0) {
    Invoke("Disable", Delay, [this] { Disable(); });
  } else {
    Disable();
  }
}

void MonoUIMenu::Disable() { GetGameObject().SetActive(false); }

void MonoUIMenu::Show(bool b) {
  // Of the methods here just Show changes isShow; AnimHide and Disable leave it as it was.
  if (b == isShow) return;
  if (b) {
    GetGameObject().SetActive(true);
  } else {
    SelfDestroy();
  }
  isShow = b;
}

const char* UITypeName(UIType type) {
  switch (type) {
    case UIType::Main: return "Main";
    case UIType::Play: return "Play";
    case UIType::End: return "End";
    case UIType::Retry: return "Retry";
    case UIType::Revive: return "Revive";
    case UIType::BallShop: return "BallShop";
  }
  return "Unknown";
}
