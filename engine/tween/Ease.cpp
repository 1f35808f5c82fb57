/*
 * Turns a clamped tween fraction into eased progress, with one closed formula per curve.
 */
#include "engine/tween/Ease.h"

#include <algorithm>

namespace engine {

float EaseValue(Ease ease, float x) {
  x = std::clamp(x, 0.0f, 1.0f);
  switch (ease) {
    case Ease::Linear:
      return x;
    case Ease::QuadOut: {
      const float u = 1 - x;
      return 1 - u * u;
    }
    case Ease::QuartOut: {
      const float u = 1 - x;
      return 1 - u * u * u * u;
    }
    case Ease::CubicInOut: {
      // Both halves meet at 0.5; at x = 0.75, u is 0.5 and the result 0.9375.
      if (x < 0.5f) return 4 * x * x * x;
      const float u = -2 * x + 2;
      return 1 - u * u * u / 2;
    }
  }
  return x;
}

}  // namespace engine
