/*
 * Shifts the stored outline by the collider's offset, has it cut into convex pieces and hands each
 * piece on as a polygon part.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/b2_settings.h>

#include "engine/core/Log.h"
#include "engine/physics/ConvexParts.h"
#include "engine/scene/GameObject.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::AppendShapes(std::vector<ShapePart>& out) const {
  std::vector<Vec2> shifted;
  shifted.reserve(points_.size());
  for (const Vec2 p : points_) shifted.push_back(p + Def().offset);
  auto pieces = ConvexParts(shifted, b2_maxPolygonVertices);
  // With fewer than three points, as in the default empty outline, having no pieces is expected
  // and nothing is logged.
  if (pieces.empty() && points_.size() >= 3) {
    Log::Warning("Physics: the polygon collider on '", GetGameObject().Name(),
                 "' has an outline with no area or one that crosses itself; it is left out");
  }
  for (auto& piece : pieces) {
    out.push_back({.kind = ShapePart::Kind::Polygon, .points = std::move(piece)});
  }
}

}  // namespace engine
