/*
 * Destroys a component's object at once or through a delayed call.
 */
#include "framework/SelfDestroy.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void ScheduleDestroy(engine::Component& component, float seconds) {
  engine::GameObject& object = component.GetGameObject();
  const auto destroy = [&object] {
    // Several delayed calls can be pending, so a later one may find destruction already under way.
    if (!object.IsDestroying()) object.GetWorld().Destroy(object);
  };
  if (seconds <= 0) {
    destroy();
  } else {
    component.Invoke("destroy", seconds, destroy);
  }
}

void SelfDestroy::selfDestroy(float seconds) { ScheduleDestroy(*this, seconds); }
