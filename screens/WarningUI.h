#pragma once
// The red flash over the whole screen when a life is lost.
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/MySingletonMono.h"

class WarningUI : public MySingletonMono<WarningUI> {
 public:
  engine::Ref<engine::AlphaTween> twA;

  // Restarts the flash from its start.
  void Play();
};
