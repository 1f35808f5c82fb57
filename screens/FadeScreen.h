#pragma once
// The full-screen cover that hides the display around scene-wide changes (the splash's load
// of the game scene, going home). It survives scene loads; a later copy removes itself.
// From Show until Hide it takes every press, so nothing it hides can be pressed.
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "framework/MySingletonMonoPersistent.h"

class FadeScreen : public MySingletonMonoPersistent<FadeScreen> {
 public:
  engine::Ref<engine::AlphaTween> twA;
  engine::Ref<engine::Graphic> img_cover;  // catches the pointer while the cover is up

  // The cover fades in (the display goes dark).
  static void Show();
  // The cover fades out; what it uncovers can be pressed at once.
  static void Hide();
};
