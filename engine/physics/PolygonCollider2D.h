#pragma once
// A closed outline through `points` (the object's local space, shifted by the offset). It may
// be concave and have any number of points: it is cut into convex pieces for Box2D. An
// outline that crosses itself or has no area is reported and left out of the world.
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
 public:
  explicit PolygonCollider2D(std::vector<Vec2> points = {}, ColliderDef def = {})
      : Collider2D(def), points_(std::move(points)) {}
  PolygonCollider2D(const PolygonCollider2D&) = default;

  [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void AppendShapes(std::vector<ShapePart>& out) const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace engine
