#pragma once
// The settings every collider shares, with their defaults. A contact's friction is the
// geometric mean of both colliders' (sqrt(f1*f2)); its bounciness is the larger of the two.
// Two colliders touch when each one's category is in the other's mask.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct ColliderDef {
  bool isTrigger = false;  // detects overlaps (OnTrigger*) but pushes nothing
  float friction = 0.4f;
  float bounciness = 0;    // restitution, 0..1: the share of the normal speed kept by a bounce
  float density = 1;       // kg per square world unit; gives the body its mass unless it sets one
  Vec2 offset;             // centre of the shape in the object's local space (before scale)
  std::uint16_t categoryBits = 0x0001;
  std::uint16_t maskBits = 0xFFFF;
};

}  // namespace engine
