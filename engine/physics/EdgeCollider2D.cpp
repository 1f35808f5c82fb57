#include "engine/physics/EdgeCollider2D.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::AppendShapes(std::vector<ShapePart>& out) const {
  for (size_t i = 1; i < points_.size(); ++i) {
    out.push_back({.kind = ShapePart::Kind::Segment, .points = {points_[i - 1] + Def().offset, points_[i] + Def().offset}});
  }
}

}  // namespace engine
