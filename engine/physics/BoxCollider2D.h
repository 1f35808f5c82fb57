#pragma once
// A rectangle of `size` (full width and height) centred on the offset, turned by `angle`
// degrees in the object's space.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
 public:
  explicit BoxCollider2D(Vec2 size = {1, 1}, float angle = 0, ColliderDef def = {})
      : Collider2D(def), size_(size), angle_(angle) {}
  BoxCollider2D(const BoxCollider2D&) = default;

  [[nodiscard]] Vec2 Size() const { return size_; }
  void SetSize(Vec2 size);
  [[nodiscard]] float Angle() const { return angle_; }
  void SetAngle(float degrees);

 protected:
  void AppendShapes(std::vector<ShapePart>& out) const override;

 private:
  Vec2 size_;
  float angle_;
};

}  // namespace engine
