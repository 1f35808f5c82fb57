/*
 * Keeps a size and an angle and turns them into one four-point polygon part; both setters report
 * the change through ShapeChanged.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <numbers>

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::SetAngle(float degrees) {
  angle_ = degrees;
  ShapeChanged();
}

void BoxCollider2D::AppendShapes(std::vector<ShapePart>& out) const {
  const float radians = angle_ * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const Vec2 h = size_ * 0.5f;
  ShapePart part{.kind = ShapePart::Kind::Polygon};
  // At size (2, 1) and 90 degrees the first corner, (-1, -0.5), lands on (0.5, -1) before the
  // offset.
  for (const Vec2 corner : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}}) {
    part.points.push_back(Def().offset + Vec2{corner.x * c - corner.y * s, corner.x * s + corner.y * c});
  }
  out.push_back(std::move(part));
}

}  // namespace engine
