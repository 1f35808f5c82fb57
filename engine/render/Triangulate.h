#pragma once
// Splits a simple polygon (no self-intersections, either winding) into triangles by ear
// clipping. Returns indices into `points`, three per triangle; fewer than three usable
// points, or a degenerate polygon, give no triangles.
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

[[nodiscard]] std::vector<int> Triangulate(std::span<const Vec2> points);

}  // namespace engine
