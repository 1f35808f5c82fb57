/*
 * Describes itself as one circle part at the offset; a new radius takes effect through
 * ShapeChanged.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::AppendShapes(std::vector<ShapePart>& out) const {
  out.push_back({.kind = ShapePart::Kind::Circle, .center = Def().offset, .radius = radius_});
}

}  // namespace engine
