#pragma once
// The splash of the start scene: the logo pops in, the sound settings load, the fade cover
// comes down and the game scene loads under it.
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweens.h"

class SplashScreen : public engine::Component {
 public:
  engine::Ref<engine::AlphaTween> twa;
  engine::Ref<engine::ScaleTween> tws;

  SplashScreen() = default;
  SplashScreen(const SplashScreen&) = default;

 protected:
  void Start() override;

 private:
  engine::Routine Sequence();
};
