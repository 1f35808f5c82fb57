#pragma once
// A circle of `radius` world units (times the object's larger scale) around the offset.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
 public:
  explicit CircleCollider2D(float radius = 0.5f, ColliderDef def = {}) : Collider2D(def), radius_(radius) {}
  CircleCollider2D(const CircleCollider2D&) = default;

  [[nodiscard]] float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void AppendShapes(std::vector<ShapePart>& out) const override;

 private:
  float radius_;
};

}  // namespace engine
