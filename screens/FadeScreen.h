#pragma once
// The full-screen cover that hides the display around scene-wide changes (the splash's load
// of the game scene, going home). It survives scene loads; a later copy removes itself.
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/MySingletonMonoPersistent.h"

class FadeScreen : public MySingletonMonoPersistent<FadeScreen> {
 public:
  engine::Ref<engine::AlphaTween> twA;

  // The cover fades in (the display goes dark).
  static void Show();
  // The cover fades out.
  static void Hide();
};
