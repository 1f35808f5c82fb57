/*
 * Converts between local and world values by walking the parent chain; nothing is cached, so a
 * parent's change shows in the next read. Each level applies scale, then rotation about z, then
 * offset, and the way back undoes them in reverse. Setters convert the wanted world value through
 * the parent and store only the local one.
 */
#include "engine/scene/Transform.h"

#include <numbers>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

Vec3 Rotate(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vec3 LocalToParent(const Transform& t, Vec3 p) {
  // Position (5, 0, 0), rotation 90 and scale 2 take (1, 0, 0) to (2, 0, 0), then (0, 2, 0), then
  // (5, 2, 0).
  return t.LocalPosition() + Rotate(p.Scaled(t.LocalScale()), t.LocalRotation());
}

Vec3 ParentToLocal(const Transform& t, Vec3 p) {
  const Vec3 unrotated = Rotate(p - t.LocalPosition(), -t.LocalRotation());
  const Vec3 s = t.LocalScale();
  // A zero scale flattens its axis, so the lost coordinate reads back as 0.
  return {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0, s.z != 0 ? unrotated.z / s.z : 0};
}

}  // namespace

Transform* Transform::Parent() const {
  GameObject* parent = owner_->Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = LocalToParent(*this, local);
  for (const Transform* t = Parent(); t; t = t->Parent()) p = LocalToParent(*t, p);
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* parent = Parent();
  // The recursion undoes the outermost ancestor first, the opposite order to TransformPoint.
  const Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
  return ParentToLocal(*this, inParent);
}

Vec3 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 position) {
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(position) : position;
}

float Transform::Rotation() const {
  // All turns share one axis, so angles add up; the sum is not wrapped, and 270 under 180 gives
  // 450.
  float degrees = localRotation_;
  for (const Transform* t = Parent(); t; t = t->Parent()) degrees += t->localRotation_;
  return degrees;
}

void Transform::SetRotation(float degrees) {
  const Transform* parent = Parent();
  localRotation_ = parent ? degrees - parent->Rotation() : degrees;
}

Vec3 Transform::LossyScale() const {
  Vec3 scale = localScale_;
  for (const Transform* t = Parent(); t; t = t->Parent()) scale = scale.Scaled(t->localScale_);
  return scale;
}

}  // namespace engine
