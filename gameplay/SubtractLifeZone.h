#pragma once
// The court's floor: a live ball that lands on it costs a life and dies.
#include "engine/physics/PhysicsCallbacks2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class BasketControl;

class SubtractLifeZone : public engine::Component, public engine::PhysicsCallbacks2D {
 public:
  engine::Ref<BasketControl> basket;  // whose life a ball on the floor costs

  void OnTriggerEnter2D(const engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void Judge(engine::GameObject& object);
};
