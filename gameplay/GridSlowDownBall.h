#pragma once
// The net under the basket: a ball entering it keeps a tenth of its velocity.
#include "engine/physics/PhysicsCallbacks2D.h"
#include "engine/scene/Component.h"

class GridSlowDownBall : public engine::Component, public engine::PhysicsCallbacks2D {
 public:
  void OnTriggerEnter2D(const engine::Collider2D& other) override;
};
