#pragma once
// Base of every full screen the screen manager opens and closes by type. A screen is open
// while its scene object is active; `twa_content` fades its content in and out.
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/MonoObjectGame.h"
#include "game/UIType.h"

class MonoUIMenu : public MonoObjectGame {
 public:
  UIType UI_Type = UIType::Main;
  int subUIIndex = 0;
  bool isShow = false;
  engine::Ref<engine::AlphaTween> twa_content;

  // Content fades in from the start of its tween.
  void AnimShow();
  // Content fades out; the screen deactivates when the fade is over.
  void AnimHide();
  // Deactivates after `Delay` seconds of game time (a delayed call "Disable"), at once for 0.
  void SelfDisable(float Delay);
  void Disable();
  // true activates, false destroys the screen; nothing when already in that state.
  virtual void Show(bool b);

 protected:
  MonoUIMenu() = default;
  MonoUIMenu(const MonoUIMenu&) = default;
};

// The enumeration name of a screen type ("BallShop"), for logs.
[[nodiscard]] const char* UITypeName(UIType type);
