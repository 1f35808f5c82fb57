#pragma once
// The App's main world camera. Game code (pointer to world, on-screen tests) needs it with or
// without a window, so it lives with the App rather than with the window; the window draws
// through it.
#include "engine/core/App.h"
#include "engine/render/Camera.h"

namespace engine {

class MainCameraHolder : public Subsystem {
 public:
  Camera camera;
};

// The running App's main camera, made on first use.
[[nodiscard]] inline Camera& MainCamera(App& app) {
  if (auto* holder = app.GetSubsystem<MainCameraHolder>()) return holder->camera;
  return app.AddSubsystem<MainCameraHolder>().camera;
}

}  // namespace engine
