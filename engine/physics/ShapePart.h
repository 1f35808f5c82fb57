#pragma once
// One convex piece of a collider's outline in its object's local space, before the object's
// scale: what a collider type describes and Collider2D turns into Box2D fixtures.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ShapePart {
  enum class Kind { Circle, Polygon, Segment };
  Kind kind = Kind::Circle;
  Vec2 center;              // Circle
  float radius = 0;         // Circle
  std::vector<Vec2> points;  // Polygon: a convex outline (any winding); Segment: two ends
};

}  // namespace engine
