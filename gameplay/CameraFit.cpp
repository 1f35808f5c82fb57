/*
 * Sizes the main camera so the court keeps its width on any screen shape, and holds a follower at
 * a set height beside its target.
 */
#include "gameplay/CameraFit.h"

#include "engine/core/App.h"
#include "engine/render/MainCamera.h"
#include "engine/window/Window.h"
#include "gameplay/CourtLayout.h"

// A 1080 x 1920 screen gives 5 and 1080 x 2160 gives 5.625; both see 2.8125 to each side. An empty
// size gives 5 instead of dividing by zero.
float ScaleCameraView::HalfHeightFor(float width, float height) {
  if (width <= 0 || height <= 0) return 5;
  return 5.0f / ((width / height) * 1.7777778f);
}

void ScaleCameraView::Fit(float width, float height) {
  engine::App* app = engine::App::Current();
  if (!app) return;
  engine::Camera& camera = engine::MainCamera(*app);
  camera.SetOrthographicSize(HalfHeightFor(width, height));
  camera.SetPosition(CourtLayout::kCameraCentre);
}

void ScaleCameraView::Awake() {
  // The world is drawn onto the portrait canvas, whose shape is the screen the court sees.
  const engine::Vec2 canvas = engine::kReferenceSize;
  Fit(canvas.x, canvas.y);
}

void KeepYWorld::LateUpdate() {
  if (!target) return;
  const engine::Vec3 at = target->GetTransform().Position();
  GetTransform().SetPosition({at.x, YY, at.z});
  GetTransform().SetRotation(0);
}
