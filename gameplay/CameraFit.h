#pragma once
// The camera fit of the court and the small follower of the scenery.
#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

// Keeps the court 5.625 world units wide on every screen shape: a taller screen sees more
// of the court vertically.
class ScaleCameraView : public engine::Component {
 public:
  // The orthographic half-height for a screen of `width` x `height` pixels.
  [[nodiscard]] static float HalfHeightFor(float width, float height);
  // Fits the running App's main camera to a screen of that size and centres it on the court.
  static void Fit(float width, float height);

 protected:
  void Awake() override;
};

// Holds its object at a fixed world height under a moving target.
class KeepYWorld : public engine::Component {
 public:
  float YY = 0;
  engine::Ref<engine::GameObject> target;

 protected:
  void LateUpdate() override;
};
