#pragma once
// Where a UI rectangle lies: its rect in its own layout coordinates (reference pixels before
// the scales above it) and the mapping from those coordinates to the canvas
// (canvas = offset + local * scale, component-wise). Children lay out inside `rect` and
// inherit the mapping, so a scale tween on a panel scales everything below it.
#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

namespace engine {

struct UiFrame {
  CanvasRect rect{0, 0, 750, 1334};
  Vec2 offset{};
  Vec2 scale{1, 1};

  [[nodiscard]] Vec2 ToCanvas(Vec2 local) const { return {offset.x + local.x * scale.x, offset.y + local.y * scale.y}; }
  // Canvas point to layout coordinates; a zero scale maps everything to the rect's corner.
  [[nodiscard]] Vec2 ToLocal(Vec2 canvas) const;
  // `rect` on the canvas (a negative scale flips it; the result always has a positive size).
  [[nodiscard]] CanvasRect CanvasRectangle() const;
};

// Small rectangle helpers on canvas rects.
[[nodiscard]] bool Contains(const CanvasRect& rect, Vec2 point);
// The overlap of two rects; an empty overlap has a zero size.
[[nodiscard]] CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b);
[[nodiscard]] inline bool IsEmpty(const CanvasRect& r) { return !(r.width > 0) || !(r.height > 0); }

}  // namespace engine
