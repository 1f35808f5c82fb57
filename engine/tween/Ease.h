#pragma once
// Ease curves: map the elapsed fraction x of a tween (0..1) to its progress (0..1).
namespace engine {

enum class Ease {
  Linear,      // x
  QuadOut,     // 1 - (1 - x)^2
  QuartOut,    // 1 - (1 - x)^4
  CubicInOut,  // 4x^3 below one half, 1 - (-2x + 2)^3 / 2 above
};

// x is clamped to 0..1 first.
[[nodiscard]] float EaseValue(Ease ease, float x);

}  // namespace engine
