#pragma once
// A line through `points` (the object's local space, shifted by the offset), solid from both
// sides: walls, floors, ramps; repeat the first point at the end to close it. Things slide
// across its joints without catching on them: each segment is a pair of one-sided Box2D
// edges facing both ways, each knowing its neighbours (a separate two-sided edge per segment
// would make a rolling ball hop at every joint, and Box2D 2.4's chains collide from one side
// only).
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
 public:
  explicit EdgeCollider2D(std::vector<Vec2> points = {}, ColliderDef def = {})
      : Collider2D(def), points_(std::move(points)) {}
  EdgeCollider2D(const EdgeCollider2D&) = default;

  [[nodiscard]] const std::vector<Vec2>& Points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);

 protected:
  void AppendShapes(std::vector<ShapePart>& out) const override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace engine
