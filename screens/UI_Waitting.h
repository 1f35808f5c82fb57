#pragma once
// The waiting overlay with a loading bar, shown while a song loads and while the remote song
// locks are checked. The bar glides toward the progress it was given, a full bar taking at
// least one second of game time. Hide keeps it open 0.25 s for its fade; a Show within
// that time keeps it open.
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "framework/MySingletonMono.h"

class UI_Waitting : public MySingletonMono<UI_Waitting> {
 public:
  engine::Ref<engine::AlphaTween> twA_BlackAlpha;
  engine::Ref<engine::AlphaTween> twA_content;
  engine::Ref<engine::GameObject> container;
  engine::Ref<engine::UiImage> img_barFill;
  float display = 0;

  static void Show();
  static void Hide();
  static void Disable();
  static void Reset();
  static void SetProgress(float ratio);

 protected:
  void Update() override;
};
