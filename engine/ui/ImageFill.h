#pragma once
// The shape a partly filled image covers, as plain geometry (canvas pixels, y down).
//   Horizontal: origin 0 fills from the left, 1 from the right.
//   Vertical:   origin 0 fills from the bottom, 1 from the top.
//   Radial360:  the sweep starts at the bottom (0), right (1), top (2) or left (3) and turns
//               clockwise as seen on screen, or counter-clockwise; `innerRatio` > 0 leaves a
//               hole of that fraction of the radius (a ring, as for a countdown).
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// The filled part of `rect` for Horizontal and Vertical fills (the whole rect for the others).
[[nodiscard]] CanvasRect LinearFillRect(const CanvasRect& rect, FillMethod method, int origin, float amount);

// The filled part of the ellipse inscribed in `rect`, as simple polygons (a full ring comes
// in two halves, since a polygon cannot have a hole). Empty when `amount` is 0 or less.
[[nodiscard]] std::vector<std::vector<Vec2>> RadialFillPolygons(const CanvasRect& rect, int origin, bool clockwise,
                                                                float amount, float innerRatio = 0,
                                                                int segmentsPerTurn = 72);

}  // namespace engine
