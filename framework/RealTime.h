#pragma once
// Unscaled time for code that must keep running while the game is paused (time scale 0).
#include "engine/core/Time.h"

class RealTime {
 public:
  // Seconds since start, and the last frame's length, both unscaled.
  [[nodiscard]] static float time() { return static_cast<float>(engine::Time::unscaledTime()); }
  [[nodiscard]] static float deltaTime() { return static_cast<float>(engine::Time::unscaledDeltaTime()); }
};
