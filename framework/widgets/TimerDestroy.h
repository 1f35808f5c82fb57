#pragma once
// Destroys its object when asked, after a delay of game time (a delayed call "destroy").
#include "engine/scene/Component.h"

class TimerDestroy : public engine::Component {
 public:
  TimerDestroy() = default;
  TimerDestroy(const TimerDestroy&) = default;

  // After `lifeTime` seconds; at once for 0 or less.
  void DestroyIn(float lifeTime);
};
