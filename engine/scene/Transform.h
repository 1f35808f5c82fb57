#pragma once
// Position, rotation (degrees, counter-clockwise about z) and scale of a scene object,
// relative to its parent. World values compose up the parent chain; y points up.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) { localPosition_ = position; }
  [[nodiscard]] float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  [[nodiscard]] Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) { localScale_ = scale; }

  [[nodiscard]] Vec3 Position() const;
  void SetPosition(Vec3 position);
  [[nodiscard]] float Rotation() const;
  void SetRotation(float degrees);
  // The product of the scales up the chain (exact when no parent is rotated non-uniformly).
  [[nodiscard]] Vec3 LossyScale() const;

  // From this object's local space to world space, and back.
  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

  void Translate(Vec3 delta) { localPosition_ = localPosition_ + delta; }

  [[nodiscard]] GameObject& Owner() const { return *owner_; }
  [[nodiscard]] Transform* Parent() const;

 private:
  friend class World;
  void CopyLocalFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
  }

  GameObject* owner_;
  Vec3 localPosition_;
  float localRotation_ = 0;
  Vec3 localScale_ = Vec3::One();
};

}  // namespace engine
