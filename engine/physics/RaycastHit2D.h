#pragma once
// The result of a ray cast and the filter queries take.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;          // where the ray meets the collider's surface
  Vec2 normal;         // surface normal at that point
  float distance = 0;  // from the origin, in world units
};

struct QueryFilter {
  std::uint16_t maskBits = 0xFFFF;  // colliders whose category is in the mask
  bool includeTriggers = true;
};

}  // namespace engine
