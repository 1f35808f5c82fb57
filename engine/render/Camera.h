#pragma once
// The orthographic world camera. World space has y up and is measured in world units; the
// camera shows a box `OrthographicSize()` world units above and below its position and as
// wide as the canvas's aspect allows, mapped onto the whole reference canvas (750 x 1334,
// y down). Window pixels come from there through the window's Letterbox.
#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"

namespace engine {

class Camera {
 public:
  [[nodiscard]] Vec2 Position() const { return position_; }
  // A position that is not finite is ignored.
  void SetPosition(Vec2 position);
  // Half of the visible height, in world units.
  [[nodiscard]] float OrthographicSize() const { return orthographicSize_; }
  // Sizes that are not positive are ignored (the camera would show nothing or flip).
  void SetOrthographicSize(float halfHeight);

  // Width over height of what the camera shows: the reference canvas's.
  [[nodiscard]] static constexpr float Aspect() { return kReferenceSize.x / kReferenceSize.y; }
  // Half the visible width and height, in world units.
  [[nodiscard]] Vec2 HalfExtents() const { return {orthographicSize_ * Aspect(), orthographicSize_}; }
  // Reference pixels per world unit.
  [[nodiscard]] float ReferencePixelsPerUnit() const { return kReferenceSize.y / (2 * orthographicSize_); }

  [[nodiscard]] Vec2 WorldToReference(Vec2 world) const;
  [[nodiscard]] Vec2 ReferenceToWorld(Vec2 reference) const;
  [[nodiscard]] Vec2 WorldToScreen(Vec2 world, const Letterbox& window) const;
  [[nodiscard]] Vec2 ScreenToWorld(Vec2 pixel, const Letterbox& window) const;
  // Whether a world point is inside the visible box grown by `margin` world units.
  [[nodiscard]] bool IsVisible(Vec2 world, float margin = 0) const;

 private:
  Vec2 position_;
  float orthographicSize_ = 5;
};

}  // namespace engine
