/*
 * Turns a list of n points into n - 1 segments, each carrying the points before and after it, and
 * tells the base class when the list changes.
 */
#include "engine/physics/EdgeCollider2D.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::AppendShapes(std::vector<ShapePart>& out) const {
  const size_t n = points_.size();
  if (n < 2) return;
  // Only an exact repeat closes the line. For a triangle given as four points, the first segment's
  // earlier neighbour is point 2, as point 3 repeats point 0.
  const bool closed = n > 2 && points_.front() == points_.back();
  const auto at = [&](size_t i) { return points_[i] + Def().offset; };
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec2 a = at(i);
    const Vec2 b = at(i + 1);
    // Past an open end the line is taken to go straight on.
    const Vec2 before = i > 0 ? at(i - 1) : (closed ? at(n - 2) : a + (a - b));
    const Vec2 after = i + 2 < n ? at(i + 2) : (closed ? at(1) : b + (b - a));
    out.push_back({.kind = ShapePart::Kind::Segment, .points = {before, a, b, after}});
  }
}

}  // namespace engine
