#pragma once
// Splits a simple polygon (convex or not, either winding) into convex pieces of at most
// `maxVertices` points, for physics engines that only take small convex polygons. A convex
// outline that fits comes back whole; anything else is cut into triangles by ear clipping.
// Returns nothing for fewer than three points, a polygon of no area, or one that crosses itself
// so badly that no ear can be cut.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

[[nodiscard]] std::vector<std::vector<Vec2>> ConvexParts(std::span<const Vec2> outline, std::size_t maxVertices);

[[nodiscard]] float SignedArea(std::span<const Vec2> outline);
[[nodiscard]] bool IsConvex(std::span<const Vec2> outline);

}  // namespace engine
