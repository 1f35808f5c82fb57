#pragma once
// The overlay shown while an ad loads; the ad facade shows it with a request and hides it on
// either outcome. Hide keeps it open 0.25 s for its fade; a Show within that time keeps it.
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/MySingletonMono.h"

class UI_LoadingAds : public MySingletonMono<UI_LoadingAds> {
 public:
  engine::Ref<engine::AlphaTween> twA_BlackAlpha;
  engine::Ref<engine::AlphaTween> twA_content;
  engine::Ref<engine::GameObject> container;

  static void Show();
  static void Hide();
  static void Disable();
};
