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
  // Polygon: a convex outline (any winding). Segment: its two ends, or four points
  // (before, end, end, after) for a segment of a line that collides smoothly across its joints.
  std::vector<Vec2> points;
};

}  // namespace engine
