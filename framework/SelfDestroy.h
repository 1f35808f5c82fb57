#pragma once
// Destroys its object `lifeTime` seconds of game time after creation (at once for 0 or
// less); selfDestroy(seconds) schedules another such call (the earliest wins). Both this
// and TimerDestroy schedule a delayed call named "destroy".
#include "engine/scene/Component.h"

class SelfDestroy : public engine::Component {
 public:
  float lifeTime = 2;

  SelfDestroy() = default;
  SelfDestroy(const SelfDestroy&) = default;

  void selfDestroy(float seconds);

 protected:
  void Awake() override { selfDestroy(lifeTime); }
};

// Shared with TimerDestroy: schedules "destroy" on `component` after `seconds` (now for 0 or less).
void ScheduleDestroy(engine::Component& component, float seconds);
