#pragma once
// The pit below the court: whatever falls into it is destroyed.
#include "engine/physics/PhysicsCallbacks2D.h"
#include "engine/scene/Component.h"

class DieZone : public engine::Component, public engine::PhysicsCallbacks2D {
 public:
  void OnTriggerEnter2D(const engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
