#pragma once
// What a collision callback learns about the contact, from the receiving side's point of
// view. The pointers are valid for the duration of the callback. Exit callbacks carry the
// other collider, object and tag only (the contact has no geometry any more).
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
  const Collider2D* collider = nullptr;       // the other collider
  const Collider2D* otherCollider = nullptr;  // this side's own collider
  GameObject* gameObject = nullptr;           // the other collider's object
  std::string tag;                            // that object's tag
  Rigidbody2D* rigidbody = nullptr;           // the other body, or null for a static collider
  int pointCount = 0;                         // 0 (exit or no manifold), 1 or 2
  Vec2 point;                                 // world contact point (the mean of two points)
  Vec2 normal;                                // unit normal, from this side towards the other
  Vec2 relativeVelocity;                      // other's velocity minus this one's at the point, at impact
};

}  // namespace engine
