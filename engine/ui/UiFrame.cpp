/*
 * Maps points and rects between layout and canvas coordinates, with small overlap and hit helpers.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>

namespace engine {

Vec2 UiFrame::ToLocal(Vec2 canvas) const {
  // With offset 100 and scale 2, canvas x 300 maps to 100. A zero scale has no inverse, hence the
  // fallback.
  const float x = scale.x != 0 ? (canvas.x - offset.x) / scale.x : rect.x;
  const float y = scale.y != 0 ? (canvas.y - offset.y) / scale.y : rect.y;
  return {x, y};
}

CanvasRect UiFrame::CanvasRectangle() const {
  const Vec2 a = ToCanvas({rect.x, rect.y});
  const Vec2 b = ToCanvas({rect.x + rect.width, rect.y + rect.height});
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// The right and bottom edges lie outside, so two rects that share an edge never both contain a
// point on it.
bool Contains(const CanvasRect& rect, Vec2 point) {
  return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y && point.y < rect.y + rect.height;
}

CanvasRect Intersect(const CanvasRect& a, const CanvasRect& b) {
  const float left = std::max(a.x, b.x);
  const float top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width);
  const float bottom = std::min(a.y + a.height, b.y + b.height);
  // Spans 0..10 and 20..30 give left 20 and right 10: width 0 instead of -10.
  if (!(right > left) || !(bottom > top)) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

}  // namespace engine
