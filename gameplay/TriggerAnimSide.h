#pragma once
// The court's side walls: any collision replays the wall's bounce ("coll_left" on the left
// wall, "coll_right" on the right one).
#include <string>

#include "engine/physics/PhysicsCallbacks2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tweener.h"

class TriggerAnimSide : public engine::Component, public engine::PhysicsCallbacks2D {
 public:
  engine::Ref<engine::Tweener> anim;
  std::string clip;
  std::string lastClip;  // the clip played last, for tests and the log

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  explicit TriggerAnimSide(std::string clipName) : clip(std::move(clipName)) {}
  TriggerAnimSide(const TriggerAnimSide&) = default;
};

class TriggerAnimLeftSide : public TriggerAnimSide {
 public:
  TriggerAnimLeftSide() : TriggerAnimSide("coll_left") {}
};

class TriggerAnimRightSide : public TriggerAnimSide {
 public:
  TriggerAnimRightSide() : TriggerAnimSide("coll_right") {}
};
