/*
 * Converts points between world space, the reference canvas and window pixels by scaling around
 * the camera's position and flipping y; unusable positions and sizes are refused in the setters.
 */
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {

void Camera::SetPosition(Vec2 position) {
  if (std::isfinite(position.x) && std::isfinite(position.y)) position_ = position;
}

void Camera::SetOrthographicSize(float halfHeight) {
  if (halfHeight > 0 && std::isfinite(halfHeight)) orthographicSize_ = halfHeight;
}

Vec2 Camera::WorldToReference(Vec2 world) const {
  const float ppu = ReferencePixelsPerUnit();
  const Vec2 d = world - position_;
  // At size 5 a unit is 133.4 reference pixels, so a point 1 unit above the camera gets y 667 -
  // 133.4 = 533.6.
  return {kReferenceSize.x / 2 + d.x * ppu, kReferenceSize.y / 2 - d.y * ppu};
}

Vec2 Camera::ReferenceToWorld(Vec2 reference) const {
  const float upp = 1 / ReferencePixelsPerUnit();
  return {position_.x + (reference.x - kReferenceSize.x / 2) * upp,
          position_.y - (reference.y - kReferenceSize.y / 2) * upp};
}

Vec2 Camera::WorldToScreen(Vec2 world, const Letterbox& window) const {
  return window.ToPixels(WorldToReference(world));
}

Vec2 Camera::ScreenToWorld(Vec2 pixel, const Letterbox& window) const {
  return ReferenceToWorld(window.ToReference(pixel));
}

bool Camera::IsVisible(Vec2 world, float margin) const {
  const Vec2 half = HalfExtents();
  const Vec2 d = world - position_;
  // Points exactly on the edge count as visible.
  return std::abs(d.x) <= half.x + margin && std::abs(d.y) <= half.y + margin;
}

}  // namespace engine
